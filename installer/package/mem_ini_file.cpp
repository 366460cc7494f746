#include "installer/package/mem_ini_file.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_set>

#include "installer/platform/file_system.h"
#include "installer/platform/whole_file.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

std::string_view TrimName(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Parses the whole text as an integer the way ReadInteger documents; false otherwise.
bool ParseInteger(std::string_view text, std::uint32_t* out) {
  text = TrimName(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::uint64_t value = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    if (text.empty() || text.size() > 8) return false;
    for (char c : text) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + static_cast<std::uint64_t>(d);
    }
  } else if (!text.empty() && text[0] == '$') {
    text.remove_prefix(1);
    if (text.empty() || text.size() > 8) return false;
    for (char c : text) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      value = value * 16 + static_cast<std::uint64_t>(d);
    }
  } else {
    if (!ParseUnsigned(text, &value)) return false;
  }
  if (negative) {
    if (value > 0x80000000ull) return false;
    *out = static_cast<std::uint32_t>(0 - value);
    return true;
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) return false;
  *out = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

TSPMemIniFile::TSPMemIniFile(FileSystem* fs, std::string file_name)
    : file_name_(std::move(file_name)) {
  Load(fs);
}

void TSPMemIniFile::Load(FileSystem* fs) {
  if (fs == nullptr || file_name_.empty() || !fs->FileExists(file_name_)) return;
  std::string text;
  load_status_ = ReadWholeFile(*fs, file_name_, &text);
  if (!load_status_) return;
  Parse(text);
}

void TSPMemIniFile::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // Continue the last section, as text appended below it would.
  Section* current = sections_.empty() ? nullptr : &sections_.back();
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;

    const std::string_view trimmed = TrimName(line);
    if (trimmed.empty() || trimmed[0] == ';') continue;
    if (trimmed[0] == '[') {
      if (trimmed.size() >= 2 && trimmed.back() == ']') {
        sections_.push_back(
            Section{std::string(TrimName(trimmed.substr(1, trimmed.size() - 2))), {}});
        current = &sections_.back();
      }
      continue;
    }
    if (current == nullptr) continue;
    // The key is trimmed; the value is kept exactly, leading spaces of the line aside.
    const std::string_view from_key = line.substr(line.find_first_not_of(" \t"));
    const auto eq = from_key.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = TrimName(from_key.substr(0, eq));
    if (key.empty()) continue;
    current->entries.emplace_back(std::string(key), std::string(from_key.substr(eq + 1)));
  }
}

std::ptrdiff_t TSPMemIniFile::FindSection(std::string_view section) const {
  section = TrimName(section);
  for (std::size_t i = sections_.size(); i-- > 0;) {
    if (EqualsIgnoreCase(sections_[i].name, section)) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

const TSPMemIniFile::Section* TSPMemIniFile::FindSectionPtr(std::string_view section) const {
  const std::ptrdiff_t i = FindSection(section);
  return i < 0 ? nullptr : &sections_[static_cast<std::size_t>(i)];
}

TSPMemIniFile::Section& TSPMemIniFile::SectionForWrite(std::string_view section) {
  const std::ptrdiff_t i = FindSection(section);
  if (i >= 0) return sections_[static_cast<std::size_t>(i)];
  sections_.push_back(Section{std::string(TrimName(section)), {}});
  return sections_.back();
}

namespace {

template <typename Entries>
auto FindKey(Entries& entries, std::string_view key) -> decltype(&entries[0]) {
  key = TrimName(key);
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (EqualsIgnoreCase(entries[i].first, key)) return &entries[i];
  }
  return nullptr;
}

}  // namespace

std::string TSPMemIniFile::ReadString(std::string_view section, std::string_view key,
                                      std::string_view default_value) const {
  if (const Section* s = FindSectionPtr(section)) {
    if (const auto* entry = FindKey(s->entries, key)) return entry->second;
  }
  return std::string(default_value);
}

void TSPMemIniFile::WriteString(std::string_view section, std::string_view key,
                                std::string_view value) {
  Section& s = SectionForWrite(section);
  if (auto* entry = FindKey(s.entries, key)) {
    entry->second = std::string(value);
    return;
  }
  s.entries.emplace_back(std::string(TrimName(key)), std::string(value));
}

std::vector<std::uint8_t> TSPMemIniFile::ReadBinary(std::string_view section,
                                                    std::string_view key) const {
  const std::string text = ReadString(section, key, "");
  std::vector<std::uint8_t> bytes;
  if (text.size() % 2 != 0) return bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return {};
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return bytes;
}

void TSPMemIniFile::WriteBinary(std::string_view section, std::string_view key,
                                const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  WriteString(section, key, text);
}

std::uint32_t TSPMemIniFile::ReadInteger(std::string_view section, std::string_view key,
                                         std::uint32_t default_value) const {
  std::uint32_t value = 0;
  return ParseInteger(ReadString(section, key, ""), &value) ? value : default_value;
}

void TSPMemIniFile::WriteInteger(std::string_view section, std::string_view key,
                                 std::uint32_t value) {
  WriteString(section, key, std::to_string(value));
}

bool TSPMemIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) >= 0;
}

bool TSPMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const Section* s = FindSectionPtr(section);
  return s != nullptr && FindKey(s->entries, key) != nullptr;
}

std::vector<std::pair<std::string, std::string>> TSPMemIniFile::ReadSectionValues(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const Section* s = FindSectionPtr(section);
  if (s == nullptr) return out;
  // Walk from the end so the first line seen of each key is the one in force.
  std::unordered_set<std::string> seen;
  for (std::size_t i = s->entries.size(); i-- > 0;) {
    if (seen.insert(LowerCase(s->entries[i].first)).second) out.push_back(s->entries[i]);
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::vector<std::string> TSPMemIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  for (auto& [key, value] : ReadSectionValues(section)) keys.push_back(std::move(key));
  return keys;
}

std::vector<std::string> TSPMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (std::size_t i = sections_.size(); i-- > 0;) {
    if (seen.insert(LowerCase(sections_[i].name)).second) names.push_back(sections_[i].name);
  }
  std::reverse(names.begin(), names.end());
  return names;
}

void TSPMemIniFile::EraseSection(std::string_view section) {
  section = TrimName(section);
  std::erase_if(sections_, [&](const Section& s) { return EqualsIgnoreCase(s.name, section); });
}

void TSPMemIniFile::DeleteKey(std::string_view section, std::string_view key) {
  const std::ptrdiff_t i = FindSection(section);
  if (i < 0) return;
  key = TrimName(key);
  std::erase_if(sections_[static_cast<std::size_t>(i)].entries,
                [&](const auto& entry) { return EqualsIgnoreCase(entry.first, key); });
}

std::string TSPMemIniFile::Text() const {
  std::string out;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += '[';
    out += sections_[i].name;
    out += "]\r\n";
    for (const auto& [key, value] : sections_[i].entries) {
      out += key;
      out += '=';
      out += value;
      out += "\r\n";
    }
  }
  return out;
}

void TSPMemIniFile::SetText(std::string_view text) {
  sections_.clear();
  Parse(text);
}

void TSPMemIniFile::AppendText(std::string_view text) { Parse(text); }

void TSPMemIniFile::Clear() { sections_.clear(); }

}  // namespace quillon
