#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/app/lang/lang.h"
#include "installer/app/window/run_state.h"

namespace quillon {

// The install button's text number for the window's state.
int InstallButtonTextNumber(const WindowRunState& state);

// The progress bar's position: done of total in percent, less the offers' reserve. A total of
// zero (nothing to do yet) shows the bar empty.
int ProgressPosition(std::uint64_t progress, std::uint64_t total, int offer_reserve);

// The log view holds at most this many of the log's last lines.
constexpr std::size_t kLogViewLines = 100;

// What the description control shows of the install log: each line followed by a line break,
// only the last kLogViewLines of a longer log.
std::string LogViewText(const std::vector<std::string>& log);

// The whole log for the clipboard, lines separated by line breaks.
std::string LogClipboardText(const std::vector<std::string>& log);

// "(n)" for the second and later game-folder records, nothing for the first.
std::string AccountSuffix(int account_number);

// The finish page's info text (the failure text when the run failed).
std::string FinishInfoText(const WindowRunState& state, const TmiLangManager& languages);

}  // namespace quillon
