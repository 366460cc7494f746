#pragma once
#include <cstdint>
#include <ostream>
#include <string>

namespace quillon::cli {

// Log lines and, on a terminal, a progress bar kept on the last line below them. Elsewhere
// (a pipe, a file) only the lines are written.
class ProgressDisplay {
 public:
  ProgressDisplay(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

  void Line(const std::string& text);
  void Progress(std::uint64_t done, std::uint64_t total);
  // Removes the bar, leaving the lines.
  void Finish();

 private:
  void Draw();
  void Clear();

  std::ostream& out_;
  bool terminal_;
  int percent_ = -1;  // shown now; -1 when no bar is on screen
  int last_percent_ = 0;
};

}  // namespace quillon::cli
