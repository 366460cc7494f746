#pragma once
#include <memory>

#include "installer/platform/win32/wide.h"
#include "installer/ui/win32/gdi_text.h"
#include "installer/ui/win32/win32_timers.h"
#include "installer/ui/window_system.h"

namespace quillon::ui::win32 {

// The real window system of the installer's UI thread.
class Win32WindowSystem : public WindowSystem {
 public:
  Win32WindowSystem();
  ~Win32WindowSystem() override;

  std::unique_ptr<Form> CreateForm(const FormOptions& options) override;
  PromptAnswer ShowMessage(const std::string& text, const std::string& title, PromptIcon icon,
                           PromptButtons buttons) override;
  bool BrowseForFolder(const FolderDialogOptions& options, std::string* folder) override;
  bool SetClipboardText(const std::string& text) override;
  std::string ClipboardText() override;
  TimerService& Timers() override { return timers_; }
  TextRenderer& Text() override { return text_; }
  void ProcessMessages() override;
  int Run() override;
  void Quit(int code) override;
  Point CursorPos() override;
  Rect WorkArea() const override;
  void* FindTopWindow(const std::string& window_class,
                      const std::optional<std::string>& caption) override;
  std::intptr_t SendWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) override;
  bool PostWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam) override;

  GdiText& Gdi() { return text_; }
  static constexpr wchar_t kFormClass[] = L"QuillonForm";

 private:
  quillon::win32::ComScope com_;
  Win32Timers timers_;
  GdiText text_;
};

}  // namespace quillon::ui::win32
