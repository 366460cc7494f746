#include "installer/app/window/run_monitor.h"

#include "installer/app/window/run_texts.h"

namespace quillon {

void RunMonitor::Progress(std::uint64_t progress, std::uint64_t total) {
  if (OnBarPosition) OnBarPosition(ProgressPosition(progress, total, state_.OfferReserve));
  form_.SetTaskbarProgress(progress, total);
  windows_.ProcessMessages();
}

void RunMonitor::Action(const std::string& path, const std::string& data) { AppendLog(data + path); }

void RunMonitor::AppendLog(const std::string& line) {
  log_.push_back(line);
  if (OnLogView) OnLogView(LogViewText(log_));
}

void RunMonitor::Error() {
  if (OnClearScreenshots) OnClearScreenshots();
  if (OnBarPosition) OnBarPosition(100);
  state_.OffersPending = false;
}

bool RunMonitor::CopyLog() { return windows_.SetClipboardText(LogClipboardText(log_)); }

}  // namespace quillon
