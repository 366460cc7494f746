#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installer/platform/prompts.h"
#include "installer/ui/surface.h"

namespace quillon::ui {

class Form;

struct FormOptions {
  std::string caption;
  Size client_size{400, 300};
  // Layered: the whole window can be made translucent (fades) and a colour key can cut its
  // shape out of its pictures.
  bool layered = false;
  std::optional<Color> color_key;
  Form* owner = nullptr;   // stays above its owner
  bool topmost = false;    // above every window that is not topmost (a window with no owner
                           // that must not be lost behind others)
  bool center = true;      // on the owner when there is one, else on the screen's work area
  bool drag_by_background = true;
  bool taskbar_button = true;
};

// The one native control: a single-line edit, painted over a picture.
class Edit {
 public:
  virtual ~Edit() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string Text() const = 0;
  virtual void SetBounds(const Rect& client) = 0;
  virtual Rect Bounds() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Visible() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool Enabled() const = 0;
  // The keyboard: Focus puts it into the edit (caret shown, the text selected for typing over),
  // Unfocus hands it back to the window. Hidden or disabled, the edit gives it back itself.
  // In the edit, Tab, Enter and Esc go to the window's KeyPressed (Tab hands the keyboard back
  // first): the window moves the focus on, presses its default button or closes.
  virtual void Focus() = 0;
  virtual void Unfocus() = 0;
  virtual bool HasFocus() const = 0;
  // Font and text colour.
  virtual void SetFont(const Font& font) = 0;
  // The background is this picture repeated from the edit's top-left (a pattern brush); the
  // text is drawn without a background of its own.
  virtual void SetBackground(const Bitmap& pattern) = 0;
  virtual void HideCaret() = 0;

  std::function<void()> OnChange;
  std::function<void()> OnClick;
  // The edit got the keyboard (a click into it, or Focus).
  std::function<void()> OnFocus;
};

struct MenuItem {
  std::string caption;
  bool enabled = true;
};

// A borderless top-level window showing a surface.
class Form {
 public:
  virtual ~Form() = default;
  virtual Surface& GetSurface() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual std::string Caption() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Asks OnCloseQuery; when it agrees the form hides and raises OnClose.
  virtual void Close() = 0;
  // Shows the form in front of the others (its owner disabled meanwhile) and runs messages until
  // EndModal or Close; returns the modal result (0 after a close).
  virtual int ShowModal() = 0;
  virtual void EndModal(int result) = 0;
  // 0 transparent .. 255 opaque (layered forms only).
  virtual void SetAlpha(int alpha) = 0;
  virtual int Alpha() const = 0;
  // Logical pixels: the window is as large on the screen as its scale makes it.
  virtual void SetClientSize(Size size) = 0;
  // Screen pixels per logical pixel: the DPI of the monitor the window is on. Surface, client
  // sizes, control bounds, input and edit bounds are logical; screen rectangles and points are
  // screen pixels.
  virtual DpiScale Scale() const = 0;
  // A client point (logical) as a point on the screen.
  virtual Point ClientToScreen(Point client) const = 0;
  // The window on the screen.
  virtual Rect ScreenBounds() const = 0;
  virtual void MoveTo(Point top_left) = 0;
  virtual void CenterOn(const Rect& area) = 0;
  virtual void BringToFront() = 0;
  // The form owns the edit.
  virtual Edit* CreateEdit() = 0;
  // Shows a menu at a screen point; the chosen item's index or -1.
  virtual int PopupMenu(const std::vector<MenuItem>& items, Point screen) = 0;
  // A balloon pointing at `anchor` (client coordinates), hidden after `hide_after_ms`.
  virtual void ShowBalloonHint(const std::string& title, const std::string& text, const Rect& anchor,
                               int hide_after_ms) = 0;
  // The taskbar button's progress (done of total; total 0 clears it).
  virtual void SetTaskbarProgress(std::uint64_t done, std::uint64_t total) = 0;
  // The window handle (HWND) on Windows, null elsewhere.
  virtual void* NativeHandle() const = 0;

  // A key pressed while the form has the keyboard (shift: the ShiftState keys held): the
  // surface takes it first (Tab moves the focus, the focused control takes Space and Enter),
  // then OnKeyDown. True when handled.
  bool KeyPressed(int key, int shift) {
    if (GetSurface().KeyDown(key, shift)) return true;
    return OnKeyDown && OnKeyDown(key);
  }

  // False refuses the close.
  std::function<bool()> OnCloseQuery;
  std::function<void()> OnShow;
  std::function<void()> OnClose;
  // A key the surface left (virtual-key code); true when handled.
  std::function<bool(int key)> OnKeyDown;
  // A message of the application's own range (WM_USER and up) sent or posted to this window by
  // another program; true when handled.
  std::function<bool(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)> OnAppMessage;
  // Wheel turns that no control took (120 a notch); `client` is the pointer.
  std::function<void(int delta, Point client)> OnMouseWheel;
  // Windows is ending the session: closes must not wait.
  bool ending_session = false;
};

struct FolderDialogOptions {
  Form* owner = nullptr;  // centred on it
  std::string title;
  std::string start_folder;  // selected when the dialog opens
  bool new_style = false;    // the resizable dialog; the classic one has a status line
  // Classic style: OK is enabled only for folders this accepts (null: always).
  std::function<bool(const std::string& folder)> ok_enabled;
  // Text for the status line after every change of selection (classic style).
  std::function<std::string(const std::string& folder)> status_text;
  // Every change of selection (folder with a trailing backslash).
  std::function<void(const std::string& folder)> on_selection;
};

// What the installer asks of the window system: forms, boxes, dialogs, clipboard, timers and
// text. The Win32 implementation is the real one; tests use the fake (ui/fake).
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::unique_ptr<Form> CreateForm(const FormOptions& options) = 0;
  // Task-modal message box.
  virtual PromptAnswer ShowMessage(const std::string& text, const std::string& title, PromptIcon icon,
                                  PromptButtons buttons) = 0;
  // The chosen folder with a trailing backslash; false when cancelled.
  virtual bool BrowseForFolder(const FolderDialogOptions& options, std::string* folder) = 0;
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() = 0;
  virtual TimerService& Timers() = 0;
  virtual TextRenderer& Text() = 0;
  // Handles the messages waiting now and returns.
  virtual void ProcessMessages() = 0;
  // Runs messages until Quit; returns its code.
  virtual int Run() = 0;
  virtual void Quit(int code) = 0;
  // The pointer on the screen.
  virtual Point CursorPos() = 0;
  // The screen without the taskbar: where windows may be placed.
  virtual Rect WorkArea() const = 0;

  // Another program's top-level window by its window class and, when given, its caption (hidden
  // windows count); null when there is none.
  virtual void* FindTopWindow(const std::string& window_class,
                              const std::optional<std::string>& caption) = 0;
  // Sends a message to a window of any program and waits until it is handled.
  virtual std::intptr_t SendWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                                          std::intptr_t lparam) = 0;
  // Queues a message for a window (its NativeHandle for one of ours) and returns at once; safe
  // from any thread. The window's own thread handles it in its message loop (ProcessMessages or
  // Run), one of our forms through OnAppMessage. False when the window is gone.
  virtual bool PostWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                                 std::intptr_t lparam) = 0;
};

}  // namespace quillon::ui
