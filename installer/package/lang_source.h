#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// A component's phrase list: a section line "[" + language + "]" per language, each followed by
// numbered lines "n=text". Phrases are positional: phrase n is the n-th line below the section
// line, whatever number its key shows.
class TWMLangSource {
 public:
  TWMLangSource() = default;
  virtual ~TWMLangSource() = default;

  // Copies the lines in.
  void SetLangList(std::vector<std::string> lines) { lang_list_ = std::move(lines); }
  const std::vector<std::string>& LangList() const { return lang_list_; }

  // Phrase n (from 1) of `language` (section found ignoring case, the first one when repeated):
  // the text after the first "=" of the n-th line below the section line (the whole line when it
  // has none), with each backslash + "n" turned into a line feed. A section with fewer lines runs
  // into the next one. "" for an unknown language, for n below 1 and past the end of the list.
  std::string LangPhrase(int n, std::string_view language) const;

 private:
  std::vector<std::string> lang_list_;
};

struct LangSection {
  std::string language;
  std::vector<std::string> phrases;
};

// Builds a phrase list from a compact table: "[EN]", "1=p1", "2=p2", … per section, in order.
std::vector<std::string> MakeLangList(const std::vector<LangSection>& sections);

}  // namespace quillon
