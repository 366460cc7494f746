#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/app/window/run_state.h"
#include "installer/ui/window_system.h"

namespace quillon {

// The window's side of a running action list: the progress bar and taskbar button, the install
// log and its view, and what an action error changes. The owner wires the action manager's
// events to these calls and the callbacks to its controls.
class RunMonitor {
 public:
  RunMonitor(WindowRunState& state, ui::WindowSystem& windows, ui::Form& form)
      : state_(state), windows_(windows), form_(form) {}

  // A progress report: bar and taskbar move, and pending messages are handled so the window
  // answers while the actions run on its thread.
  void Progress(std::uint64_t progress, std::uint64_t total);

  // An action reports what it does: the line data + path joins the log, the view follows.
  void Action(const std::string& path, const std::string& data);
  // A line of the window's own (the completion line).
  void AppendLog(const std::string& line);

  // Offers are not installed after an error; the bar shows full.
  void Error();

  // The whole log to the clipboard (the log view's menu).
  bool CopyLog();
  const std::vector<std::string>& Log() const { return log_; }

  std::function<void(int position)> OnBarPosition;
  std::function<void(const std::string& text)> OnLogView;
  std::function<void()> OnClearScreenshots;

 private:
  WindowRunState& state_;
  ui::WindowSystem& windows_;
  ui::Form& form_;
  std::vector<std::string> log_;
};

}  // namespace quillon
