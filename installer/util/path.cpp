#include "installer/util/path.h"

#include <algorithm>

#include "installer/util/text.h"

namespace quillon::path {

std::string FileName(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return std::string(path.substr(i));
  }
  return std::string(path);
}

std::string Directory(std::string_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return std::string(path.substr(0, i));
  }
  return "";
}

std::string RemoveExtensionOnce(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::string(name);
  const std::string_view ext = name.substr(dot);
  const std::size_t first = name.find(ext);
  std::string out(name);
  out.erase(first, ext.size());
  return out;
}

std::string WithTrailingSeparator(std::string_view path) {
  if (path.empty() || IsSeparator(path.back())) return std::string(path);
  return std::string(path) + "\\";
}

std::string WithoutTrailingSeparator(std::string_view path) {
  std::string out(path);
  while (out.size() > 1 && IsSeparator(out.back())) out.pop_back();
  return out;
}

std::string Join(std::string_view base, std::string_view relative) {
  std::size_t skip = 0;
  while (skip < relative.size() && IsSeparator(relative[skip])) ++skip;
  if (base.empty()) return std::string(relative.substr(skip));
  return WithTrailingSeparator(base) + std::string(relative.substr(skip));
}

bool IsInside(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0) return false;
  return path.size() == folder.size() || IsSeparator(path[folder.size()]) ||
         (!folder.empty() && IsSeparator(folder.back()));
}

std::vector<std::string> Components(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

namespace {

// Windows ignores trailing dots and spaces of a name, so "..." and ".. " climb like "..", and
// "Halvorn." is "Halvorn".
std::string AsWindowsSeesIt(std::string part) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
  return part;
}

}  // namespace

std::string ComparisonKey(std::string_view path) {
  std::string key;
  for (const std::string& part : Components(path)) {
    if (!key.empty()) key += '\\';
    key += LowerCase(AsWindowsSeesIt(part));
  }
  return key;
}

bool IsSafeRelative(std::string_view path) {
  if (path.empty() || IsSeparator(path.front())) return false;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
  }
  for (const std::string& part : Components(path)) {
    if (AsWindowsSeesIt(part).empty()) return false;
  }
  return !IsInServiceFolder(path);
}

bool IsInServiceFolder(std::string_view path) {
  const std::vector<std::string> parts = Components(path);
  if (parts.empty()) return false;
  std::string first = AsWindowsSeesIt(parts.front());
  for (char& c : first) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return first == "halvorn";
}

std::string SafeFileNameComponent(std::string_view text) {
  constexpr std::size_t kMaxLength = 100;
  std::size_t length = std::min(text.size(), kMaxLength);
  // A cut inside a UTF-8 sequence would leave half a character, which Windows cannot convert.
  if (length < text.size()) {
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::string name;
  for (char c : text.substr(0, length)) {
    const bool forbidden = static_cast<unsigned char>(c) < 0x20 || IsSeparator(c) ||
                           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
    name += forbidden ? '_' : c;
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

}  // namespace quillon::path
