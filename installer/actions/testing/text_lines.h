#pragma once
#include <string>
#include <vector>

#include "installer/actions/text_edit.h"
#include "installer/platform/fake/fake_env.h"

namespace quillon::testing {

// The lines of a text file as the edit actions read it.
inline std::vector<std::string> TextLines(FakeEnv& fake, const std::string& path,
                                          const CodePage& code_page) {
  TextSource source;
  std::vector<std::string> lines;
  if (!source.Open(fake.files, path, code_page)) return lines;
  StreamSpan line;
  bool whole = false;
  while (source.Next(&line)) {
    lines.push_back(source.Head(line, static_cast<std::size_t>(line.text_size()), &whole));
  }
  return lines;
}

}  // namespace quillon::testing
