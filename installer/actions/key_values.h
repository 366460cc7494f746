#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The nested key/value text of Source-engine games (gameinfo.txt):
//   "GameInfo" { "FileSystem" { "SearchPaths" { "game+mod" "cstrike/custom/*" } } }
// Keys and values are quoted or bare words, blocks are in braces, "//" starts a comment, and a
// "[$CONDITION]" after an entry is ignored.
struct KeyValueNode {
  std::string key;
  std::string value;  // for a plain entry
  bool is_block = false;
  std::vector<KeyValueNode> children;  // for a block
};

// Input limits: the text is untrusted, so size and nesting are bounded.
constexpr std::size_t kMaxKeyValueText = 1 << 20;
constexpr int kMaxKeyValueDepth = 32;

// Parses the whole text; nullopt when it is malformed or beyond the limits.
std::optional<std::vector<KeyValueNode>> ParseKeyValues(std::string_view text);

// The value of the plain entry reached through `key_path` (keys compared ignoring case; at each
// level the first match wins). nullopt when the text does not parse or the entry is missing.
std::optional<std::string> FindKeyValue(std::string_view text,
                                        const std::vector<std::string>& key_path);

}  // namespace quillon
