#include "installer/platform/posix/registry_file.h"

#include <optional>
#include <vector>

#include "installer/util/text.h"

namespace quillon::posix {
namespace {

constexpr std::string_view kHeader = "quillon-registry 1";

std::string Escape(std::string_view field) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(field.size());
  for (char c : field) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '%') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int hi = HexDigit(field[i + 1]);
    const int lo = HexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

std::string FormatRegistry(const MemoryRegistry& registry) {
  std::string out(kHeader);
  out += '\n';
  for (const RegistryRecord& record : registry.Dump()) {
    out += "K\t";
    out += record.root == RegistryRoot::kLocalMachine ? "HKLM" : "HKCU";
    out += '\t' + Escape(record.key) + '\n';
    for (const RegistryValue& v : record.values) {
      if (v.is_dword) {
        out += "D\t" + Escape(v.name) + '\t' + std::to_string(v.dword) + '\n';
      } else {
        out += "S\t" + Escape(v.name) + '\t' + Escape(v.text) + '\n';
      }
    }
  }
  return out;
}

bool ParseRegistry(std::string_view text, MemoryRegistry* registry) {
  registry->Clear();
  bool in_key = false;
  RegistryRoot root = RegistryRoot::kLocalMachine;
  std::string key;
  std::size_t start = 0;
  bool header = true;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (header) {
      if (line != kHeader) return false;
      header = false;
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string_view> f = SplitTabs(line);
    if (f.size() != 3) return false;
    if (f[0] == "K") {
      std::optional<std::string> name = Unescape(f[2]);
      if (!name) return false;
      if (f[1] == "HKLM") {
        root = RegistryRoot::kLocalMachine;
      } else if (f[1] == "HKCU") {
        root = RegistryRoot::kCurrentUser;
      } else {
        return false;
      }
      key = std::move(*name);
      in_key = true;
      registry->CreateKey(root, key);
    } else if (f[0] == "S" && in_key) {
      std::optional<std::string> name = Unescape(f[1]);
      std::optional<std::string> value = Unescape(f[2]);
      if (!name || !value) return false;
      registry->WriteString(root, key, *name, *value);
    } else if (f[0] == "D" && in_key) {
      std::optional<std::string> name = Unescape(f[1]);
      std::uint64_t number = 0;
      if (!name || !ParseUnsigned(f[2], &number) || number > 0xFFFFFFFFu) return false;
      registry->WriteDword(root, key, *name, static_cast<std::uint32_t>(number));
    } else {
      return false;
    }
  }
  return !header;
}

}  // namespace quillon::posix
