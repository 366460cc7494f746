#pragma once
#include <string>

namespace quillon::win32 {

// A fresh folder with a Cyrillic name under the system's temporary folder, removed with its
// contents when the test ends.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The folder's full path, without a trailing separator.
  const std::string& path() const { return path_; }
  // path() + "\" + relative.
  std::string Join(const std::string& relative) const { return path_ + "\\" + relative; }

 private:
  std::string path_;
};

// A unique name part for registry keys and mutexes of this test run.
std::string UniqueSuffix();

}  // namespace quillon::win32
