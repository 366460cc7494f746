#include "installer/actions/key_values.h"

#include "installer/util/text.h"

namespace quillon {
namespace {

enum class TokenKind { kText, kOpen, kClose, kCondition, kEnd, kError };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  Token Next() {
    SkipSpaceAndComments();
    if (pos_ >= text_.size()) return {TokenKind::kEnd, ""};
    const char c = text_[pos_];
    if (c == '{') return ++pos_, Token{TokenKind::kOpen, ""};
    if (c == '}') return ++pos_, Token{TokenKind::kClose, ""};
    if (c == '"') return Quoted();
    if (c == '[') {
      const std::size_t end = text_.find(']', pos_);
      if (end == std::string_view::npos) return {TokenKind::kError, ""};
      Token t{TokenKind::kCondition, std::string(text_.substr(pos_, end + 1 - pos_))};
      pos_ = end + 1;
      return t;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != '{' &&
           text_[pos_] != '}' && text_[pos_] != '"') {
      ++pos_;
    }
    return {TokenKind::kText, std::string(text_.substr(start, pos_ - start))};
  }

 private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void SkipSpaceAndComments() {
    while (pos_ < text_.size()) {
      if (IsSpace(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        const std::size_t end = text_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  Token Quoted() {
    std::string out;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return {TokenKind::kText, std::move(out)};
      }
      if (c == '\\' && pos_ + 1 < text_.size()) {
        const char e = text_[++pos_];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        out += c;
      }
    }
    return {TokenKind::kError, ""};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : tokens_(text) { Advance(); }

  // Entries up to the closing brace (nested) or the end of the text (top level).
  bool Entries(std::vector<KeyValueNode>* out, int depth) {
    if (depth > kMaxKeyValueDepth) return false;
    while (true) {
      if (current_.kind == TokenKind::kEnd) return depth == 0;
      if (current_.kind == TokenKind::kClose) return depth > 0;
      if (current_.kind != TokenKind::kText) return false;
      KeyValueNode node;
      node.key = std::move(current_.text);
      Advance();
      if (current_.kind == TokenKind::kCondition) Advance();
      if (current_.kind == TokenKind::kOpen) {
        Advance();
        node.is_block = true;
        if (!Entries(&node.children, depth + 1)) return false;
        Advance();  // the closing brace
      } else if (current_.kind == TokenKind::kText) {
        node.value = std::move(current_.text);
        Advance();
      } else {
        return false;
      }
      if (current_.kind == TokenKind::kCondition) Advance();
      out->push_back(std::move(node));
    }
  }

 private:
  void Advance() { current_ = tokens_.Next(); }

  Tokenizer tokens_;
  Token current_;
};

}  // namespace

std::optional<std::vector<KeyValueNode>> ParseKeyValues(std::string_view text) {
  if (text.size() > kMaxKeyValueText) return std::nullopt;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<KeyValueNode> nodes;
  Parser parser(text);
  if (!parser.Entries(&nodes, 0)) return std::nullopt;
  return nodes;
}

std::optional<std::string> FindKeyValue(std::string_view text,
                                        const std::vector<std::string>& key_path) {
  const std::optional<std::vector<KeyValueNode>> nodes = ParseKeyValues(text);
  if (!nodes || key_path.empty()) return std::nullopt;
  const std::vector<KeyValueNode>* level = &*nodes;
  for (std::size_t i = 0; i < key_path.size(); ++i) {
    const bool last = i + 1 == key_path.size();
    const KeyValueNode* found = nullptr;
    for (const KeyValueNode& node : *level) {
      if (node.is_block != !last || !EqualsIgnoreCase(node.key, key_path[i])) continue;
      found = &node;
      break;
    }
    if (found == nullptr) return std::nullopt;
    if (last) return found->value;
    level = &found->children;
  }
  return std::nullopt;
}

}  // namespace quillon
