#include "installer/package/lang_source.h"

#include "installer/util/text.h"

namespace quillon {

std::string TWMLangSource::LangPhrase(int n, std::string_view language) const {
  if (n < 1) return "";
  std::string header;
  header.reserve(language.size() + 2);
  header.append("[").append(language).append("]");
  for (std::size_t i = 0; i < lang_list_.size(); ++i) {
    if (!EqualsIgnoreCase(lang_list_[i], header)) continue;
    const std::size_t target = i + static_cast<std::size_t>(n);
    if (target >= lang_list_.size()) return "";
    const std::string& line = lang_list_[target];
    const std::size_t eq = line.find('=');
    const std::string_view text =
        eq == std::string::npos ? std::string_view(line) : std::string_view(line).substr(eq + 1);
    return ReplaceAll(text, "\\n", "\n");
  }
  return "";
}

std::vector<std::string> MakeLangList(const std::vector<LangSection>& sections) {
  std::vector<std::string> lines;
  for (const LangSection& section : sections) {
    lines.push_back(std::string("[").append(section.language).append("]"));
    for (std::size_t i = 0; i < section.phrases.size(); ++i) {
      lines.push_back(std::to_string(i + 1) + "=" + section.phrases[i]);
    }
  }
  return lines;
}

}  // namespace quillon
