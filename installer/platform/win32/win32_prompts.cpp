#include "installer/platform/win32/win32_prompts.h"

#include "installer/platform/win32/wide.h"

namespace quillon {
namespace {

UINT IconStyle(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::kNone: return 0;
    case PromptIcon::kError: return MB_ICONERROR;
    case PromptIcon::kWarning: return MB_ICONWARNING;
    case PromptIcon::kInformation: return MB_ICONINFORMATION;
    case PromptIcon::kQuestion: return MB_ICONQUESTION;
  }
  return 0;
}

UINT ButtonStyle(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::kOk: return MB_OK;
    case PromptButtons::kOkCancel: return MB_OKCANCEL;
    case PromptButtons::kYesNo: return MB_YESNO;
  }
  return MB_OK;
}

// When no box could be shown, the answer that commits to nothing.
PromptAnswer Declined(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::kOk: return PromptAnswer::kOk;
    case PromptButtons::kOkCancel: return PromptAnswer::kCancel;
    case PromptButtons::kYesNo: return PromptAnswer::kNo;
  }
  return PromptAnswer::kCancel;
}

BOOL CALLBACK FirstVisible(HWND window, LPARAM out) {
  if (!IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

// The window a box belongs to: this thread's active window, else its foremost visible one.
HWND OwnerWindow() {
  if (HWND active = GetActiveWindow()) return active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FirstVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

PromptAnswer Win32Prompts::Show(const std::string& text, const std::string& title,
                                PromptIcon icon, PromptButtons buttons) {
  // Owned by the program's window and brought to the front, so that it cannot open behind
  // other windows; with no window to own it, kept above them all.
  HWND owner = OwnerWindow();
  const UINT placement =
      MB_SETFOREGROUND | (owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL | MB_TOPMOST);
  const int result = MessageBoxW(owner, win32::Wide(text).c_str(), win32::Wide(title).c_str(),
                                 placement | IconStyle(icon) | ButtonStyle(buttons));
  switch (result) {
    case IDOK: return PromptAnswer::kOk;
    case IDCANCEL: return PromptAnswer::kCancel;
    case IDYES: return PromptAnswer::kYes;
    case IDNO: return PromptAnswer::kNo;
    default: return Declined(buttons);
  }
}

}  // namespace quillon
