#include "tools/quillon/progress_display.h"

#include <algorithm>

namespace quillon::cli {
namespace {
constexpr int kBarWidth = 40;
}

void ProgressDisplay::Line(const std::string& text) {
  Clear();
  out_ << text << "\n";
  if (terminal_ && last_percent_ > 0) Draw();
  out_.flush();
}

void ProgressDisplay::Progress(std::uint64_t done, std::uint64_t total) {
  if (!terminal_ || total == 0) return;
  const int percent = static_cast<int>(std::min<std::uint64_t>(done * 100 / total, 100));
  if (percent == percent_) return;
  last_percent_ = percent;
  Draw();
  out_.flush();
}

void ProgressDisplay::Finish() {
  Clear();
  out_.flush();
}

void ProgressDisplay::Draw() {
  const int filled = last_percent_ * kBarWidth / 100;
  out_ << "\r[" << std::string(filled, '#') << std::string(kBarWidth - filled, '.') << "] "
       << (last_percent_ < 10 ? "  " : last_percent_ < 100 ? " " : "") << last_percent_ << "%";
  percent_ = last_percent_;
}

void ProgressDisplay::Clear() {
  if (!terminal_ || percent_ < 0) return;
  // Spaces over the bar rather than an escape sequence: not every Windows console knows them.
  out_ << "\r" << std::string(kBarWidth + 8, ' ') << "\r";
  percent_ = -1;
}

}  // namespace quillon::cli
