#include "installer/app/window/run_texts.h"

#include "installer/util/path.h"

namespace quillon {
namespace {

constexpr const char* kLineBreak = "\r\n";

std::string Text(const TmiLangManager& languages, int number) { return languages.rLng(number - 1); }

}  // namespace

int InstallButtonTextNumber(const WindowRunState& state) {
  if (state.Done) return 5;
  if (state.role == WindowRole::kUninstaller) return 19;
  return state.OffersShown && state.Stage != 1 ? 30 : 12;
}

int ProgressPosition(std::uint64_t progress, std::uint64_t total, int offer_reserve) {
  if (total == 0) return 0;
  // Progress counts bytes: a 64-bit product keeps large payloads from wrapping.
  return static_cast<int>(progress * 100 / total) - offer_reserve;
}

std::string LogViewText(const std::vector<std::string>& log) {
  const std::size_t first = log.size() > kLogViewLines ? log.size() - kLogViewLines : 0;
  std::string text;
  for (std::size_t i = first; i < log.size(); ++i) {
    text += log[i];
    text += kLineBreak;
  }
  return text;
}

std::string LogClipboardText(const std::vector<std::string>& log) {
  std::string text;
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i != 0) text += kLineBreak;
    text += log[i];
  }
  return text;
}

std::string AccountSuffix(int account_number) {
  return account_number >= 2 ? "(" + std::to_string(account_number) + ")" : std::string();
}

std::string FinishInfoText(const WindowRunState& state, const TmiLangManager& languages) {
  if (state.Failed) return Text(languages, 31);
  if (state.role == WindowRole::kInstaller && state.AutoInstall) {
    return Text(languages, 34) + "GTA San Andreas" + AccountSuffix(state.AccountNumber) + "\"";
  }
  return Text(languages, 37);
}

}  // namespace quillon
