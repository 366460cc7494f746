#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/window_system.h"

namespace quillon::ui::fake {

class FakeWindowSystem;

class FakeEdit : public Edit {
 public:
  explicit FakeEdit(Form* form = nullptr) : form_(form) {}
  void SetText(const std::string& text) override {
    text_ = text;
    if (OnChange) OnChange();
  }
  std::string Text() const override { return text_; }
  void SetBounds(const Rect& r) override { bounds_ = r; }
  Rect Bounds() const override { return bounds_; }
  void SetVisible(bool v) override {
    visible_ = v;
    focused_ = focused_ && v;
  }
  bool Visible() const override { return visible_; }
  void SetEnabled(bool e) override {
    enabled_ = e;
    focused_ = focused_ && e;
  }
  bool Enabled() const override { return enabled_; }
  void Focus() override {
    if (focused_ || !visible_ || !enabled_) return;
    focused_ = true;
    if (OnFocus) OnFocus();
  }
  void Unfocus() override { focused_ = false; }
  bool HasFocus() const override { return focused_; }
  // The user clicks into the edit: it takes the keyboard.
  void Click() {
    Focus();
    if (OnClick) OnClick();
  }
  // A key pressed while the edit has the keyboard: Tab, Enter and Esc go to the window as the
  // native edit sends them; true when the window handled it.
  bool PressKey(int key, int shift) {
    if (key != kKeyTab && key != kKeyEnter && key != kKeyEscape) return false;
    if (key == kKeyTab) focused_ = false;
    return form_ != nullptr && form_->KeyPressed(key, shift);
  }
  void SetFont(const Font& f) override { font_ = f; }
  const Font& GetFont() const { return font_; }
  void SetBackground(const Bitmap& pattern) override { background_ = pattern; }
  const Bitmap& Background() const { return background_; }
  void HideCaret() override { caret_hidden_ = true; }
  bool CaretHidden() const { return caret_hidden_; }
  // The user types: the text changes as from the keyboard.
  void Type(const std::string& text) { SetText(text); }

 private:
  std::string text_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  Font font_;
  Bitmap background_;
  bool caret_hidden_ = false;
  bool focused_ = false;
  Form* form_;
};

struct BalloonRecord {
  std::string title, text;
  Rect anchor;
  int hide_after_ms;
};

// A form that lives only in memory: its surface can be rendered, its calls are recorded.
class FakeForm : public Form {
 public:
  FakeForm(FakeWindowSystem* system, const FormOptions& options);
  ~FakeForm() override;
  Surface& GetSurface() override { return surface_; }
  void SetCaption(const std::string& c) override { caption_ = c; }
  std::string Caption() const override { return caption_; }
  void Show() override {
    bool was = visible_;
    visible_ = true;
    if (!was && OnShow) OnShow();
  }
  void Hide() override { visible_ = false; }
  bool Visible() const override { return visible_; }
  void Close() override {
    if (OnCloseQuery && !OnCloseQuery()) return;
    visible_ = false;
    closed_ = true;
    modal_running_ = false;
    if (OnClose) OnClose();
  }
  // The fake cannot block: ShowModal shows the form, lets the system's OnModal act on it (a
  // form made and shown inside a handler can be driven there), and returns the result set
  // beforehand with NextModalResult or by EndModal (tests drive the form from its OnShow).
  int ShowModal() override;
  bool ModalRunning() const { return modal_running_; }
  void EndModal(int result) override {
    modal_result_ = result;
    modal_running_ = false;
  }
  void SetAlpha(int a) override { alpha_ = a; }
  int Alpha() const override { return alpha_; }
  void SetClientSize(Size s) override {
    surface_.SetClientSize(s);
    FitBounds();
  }
  DpiScale Scale() const override { return scale_; }
  Point ClientToScreen(Point client) const override {
    Point p = scale_.ToScreen(client);
    return {bounds_.left + p.x, bounds_.top + p.y};
  }
  // The window moves to a monitor of this DPI (as WM_DPICHANGED): it keeps its top-left.
  void SetDpi(int dpi) {
    scale_ = DpiScale::Of(dpi);
    surface_.SetScale(scale_);
    FitBounds();
  }
  // Mouse input at screen pixels of the client area, mapped as the real window maps it.
  void MouseMoveAt(Point screen, int shift = 0) { surface_.MouseMove(scale_.ToLogical(screen), shift); }
  void MouseDownAt(Point screen, MouseButton b = MouseButton::kLeft, int shift = kLeftHeld) {
    surface_.MouseDown(b, scale_.ToLogical(screen), shift);
  }
  void MouseUpAt(Point screen, MouseButton b = MouseButton::kLeft, int shift = 0) {
    surface_.MouseUp(b, scale_.ToLogical(screen), shift);
  }
  void ClickAt(Point screen) {
    MouseMoveAt(screen);
    MouseDownAt(screen);
    MouseUpAt(screen);
  }
  // What the window shows: the client at screen pixels.
  Bitmap Paint() { return surface_.RenderAll(); }
  Rect ScreenBounds() const override { return bounds_; }
  void MoveTo(Point p) override { bounds_ = bounds_.Offset(p.x - bounds_.left, p.y - bounds_.top); }
  void CenterOn(const Rect& area) override {
    MoveTo({area.left + (area.Width() - bounds_.Width()) / 2, area.top + (area.Height() - bounds_.Height()) / 2});
  }
  void BringToFront() override { ++brought_to_front_; }
  Edit* CreateEdit() override {
    edits_.push_back(std::make_unique<FakeEdit>(this));
    return edits_.back().get();
  }
  int PopupMenu(const std::vector<MenuItem>& items, Point) override {
    menus_.push_back(items);
    return next_menu_choice_;
  }
  void ShowBalloonHint(const std::string& title, const std::string& text, const Rect& anchor,
                       int hide_after_ms) override {
    balloons_.push_back({title, text, anchor, hide_after_ms});
  }
  void SetTaskbarProgress(std::uint64_t done, std::uint64_t total) override {
    taskbar_.push_back({done, total});
  }
  // The form itself stands for its window: messages are posted to it by this handle.
  void* NativeHandle() const override { return const_cast<FakeForm*>(this); }

  const FormOptions& Options() const { return options_; }
  bool Closed() const { return closed_; }
  int BroughtToFront() const { return brought_to_front_; }
  const std::vector<std::unique_ptr<FakeEdit>>& Edits() const { return edits_; }
  const std::vector<std::vector<MenuItem>>& Menus() const { return menus_; }
  const std::vector<BalloonRecord>& Balloons() const { return balloons_; }
  const std::vector<std::pair<std::uint64_t, std::uint64_t>>& Taskbar() const { return taskbar_; }
  int next_menu_choice_ = -1;
  int next_modal_result_ = 0;

 private:
  friend class FakeWindowSystem;
  void FitBounds() {
    Size screen = scale_.ToScreen(surface_.ClientSize());
    bounds_.right = bounds_.left + screen.width;
    bounds_.bottom = bounds_.top + screen.height;
  }
  FakeWindowSystem* system_;  // null once the system has gone first
  FormOptions options_;
  Surface surface_;
  std::string caption_;
  bool visible_ = false;
  bool closed_ = false;
  bool modal_running_ = false;
  int modal_result_ = 0;
  int alpha_ = 255;
  DpiScale scale_;
  Rect bounds_;
  int brought_to_front_ = 0;
  std::vector<std::unique_ptr<FakeEdit>> edits_;
  std::vector<std::vector<MenuItem>> menus_;
  std::vector<BalloonRecord> balloons_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> taskbar_;
};

struct MessageBoxRecord {
  std::string text, title;
  PromptIcon icon;
  PromptButtons buttons;
};

// Records every box and dialog and answers from a script.
class FakeWindowSystem : public WindowSystem {
 public:
  explicit FakeWindowSystem(TextRenderer* text, Rect work_area = {0, 0, 1920, 1040})
      : text_(text), work_area_(work_area) {}
  ~FakeWindowSystem() override {
    for (void* form : live_forms_) static_cast<FakeForm*>(form)->system_ = nullptr;
  }

  std::unique_ptr<Form> CreateForm(const FormOptions& options) override {
    auto form = std::make_unique<FakeForm>(this, options);
    forms_.push_back(form.get());
    std::lock_guard lock(posted_mutex_);
    live_forms_.insert(form.get());
    return form;
  }
  PromptAnswer ShowMessage(const std::string& text, const std::string& title, PromptIcon icon,
                          PromptButtons buttons) override {
    boxes_.push_back({text, title, icon, buttons});
    if (answers_.empty()) return buttons == PromptButtons::kYesNo ? PromptAnswer::kYes : PromptAnswer::kOk;
    PromptAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  }
  // The scripted folder is "selected" first (callbacks run as the real dialog would run them);
  // an empty script cancels.
  bool BrowseForFolder(const FolderDialogOptions& options, std::string* folder) override {
    dialogs_.push_back(options);
    last_status_.clear();
    last_ok_enabled_ = true;
    for (const std::string& f : {options.start_folder, next_folder_}) {
      if (f.empty()) continue;
      if (options.on_selection) options.on_selection(f);
      if (options.status_text) last_status_ = options.status_text(f);
      if (options.ok_enabled) last_ok_enabled_ = options.ok_enabled(f);
    }
    if (next_folder_.empty() || !last_ok_enabled_) return false;
    *folder = next_folder_;
    return true;
  }
  bool SetClipboardText(const std::string& text) override {
    clipboard_ = text;
    return true;
  }
  std::string ClipboardText() override { return clipboard_; }
  TimerService& Timers() override { return timers_; }
  // Without a renderer of its own (windows that show no text) text is measured by a fixed width.
  TextRenderer& Text() override { return text_ != nullptr ? *text_ : fixed_text_; }
  // Also hands the messages posted to live forms to their OnAppMessage, on the calling thread.
  void ProcessMessages() override {
    ++processed_;
    for (;;) {
      SentMessage m{};
      {
        std::lock_guard lock(posted_mutex_);
        if (posted_.empty()) return;
        m = posted_.front();
        posted_.pop_front();
        if (!live_forms_.contains(m.window)) continue;
      }
      auto* form = static_cast<FakeForm*>(m.window);
      if (form->OnAppMessage) form->OnAppMessage(m.message, m.wparam, m.lparam);
    }
  }
  int Run() override { return quit_code_; }
  void Quit(int code) override { quit_code_ = code; quit_ = true; }
  Point CursorPos() override { return cursor_; }
  void* FindTopWindow(const std::string& window_class,
                      const std::optional<std::string>& caption) override {
    for (auto& [handle, window] : windows_) {
      if (window.first == window_class && (!caption || window.second == *caption)) {
        return handle;
      }
    }
    return nullptr;
  }
  std::intptr_t SendWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                                  std::intptr_t lparam) override {
    sent_.push_back({window, message, wparam, lparam});
    return 0;
  }

  // Only this system's live forms take posted messages; ProcessMessages delivers them.
  bool PostWindowMessage(void* window, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam) override {
    std::lock_guard lock(posted_mutex_);
    if (!live_forms_.contains(window)) return false;
    posted_.push_back({window, message, wparam, lparam});
    posted_arrived_.notify_all();
    return true;
  }
  // Waits up to `timeout_ms` for a posted message to wait for delivery; true when one does.
  bool WaitForPosted(int timeout_ms) {
    std::unique_lock lock(posted_mutex_);
    return posted_arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                    [&] { return !posted_.empty(); });
  }
  void FormGone(FakeForm* form) {
    std::lock_guard lock(posted_mutex_);
    live_forms_.erase(form);
  }

  // Another program's window; its handle is what FindTopWindow returns for it.
  void* AddOtherWindow(const std::string& window_class, const std::string& caption) {
    void* handle = reinterpret_cast<void*>(std::uintptr_t{0x1000} + 0x10 * windows_.size());
    windows_[handle] = {window_class, caption};
    return handle;
  }
  struct SentMessage {
    void* window;
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
  };
  const std::vector<SentMessage>& Sent() const { return sent_; }

  Rect WorkArea() const override { return work_area_; }
  ManualTimers& timers() { return timers_; }
  const std::vector<FakeForm*>& Forms() const { return forms_; }
  const std::vector<MessageBoxRecord>& Boxes() const { return boxes_; }
  const std::vector<FolderDialogOptions>& Dialogs() const { return dialogs_; }
  const std::string& LastStatusText() const { return last_status_; }
  bool LastOkEnabled() const { return last_ok_enabled_; }
  int Processed() const { return processed_; }
  bool QuitCalled() const { return quit_; }

  std::deque<PromptAnswer> answers_;
  std::string next_folder_;
  Point cursor_;
  // The monitor's DPI for the forms made from now on.
  int dpi_ = DpiScale::kBase;
  // Called with every form while it is shown modally.
  std::function<void(FakeForm&)> OnModal;

 private:
  TextRenderer* text_;
  testing::FixedText fixed_text_;
  Rect work_area_;
  ManualTimers timers_;
  std::vector<FakeForm*> forms_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<FolderDialogOptions> dialogs_;
  std::string last_status_;
  bool last_ok_enabled_ = true;
  std::string clipboard_;
  std::map<void*, std::pair<std::string, std::string>> windows_;
  std::vector<SentMessage> sent_;
  int processed_ = 0;
  // Posted messages may come from other threads.
  std::mutex posted_mutex_;
  std::condition_variable posted_arrived_;
  std::deque<SentMessage> posted_;
  std::set<void*> live_forms_;
  int quit_code_ = 0;
  bool quit_ = false;
};

inline int FakeForm::ShowModal() {
  modal_running_ = true;
  modal_result_ = next_modal_result_;
  Show();
  if (modal_running_ && system_ != nullptr && system_->OnModal) system_->OnModal(*this);
  modal_running_ = false;
  visible_ = false;
  return modal_result_;
}

inline FakeForm::FakeForm(FakeWindowSystem* system, const FormOptions& options)
    : system_(system), options_(options), surface_(&system->Text(), &system->Timers()), caption_(options.caption) {
  surface_.SetClientSize(options.client_size);
  scale_ = DpiScale::Of(system->dpi_);
  surface_.SetScale(scale_);
  FitBounds();
  if (options.center) {
    Rect area = options.owner != nullptr ? options.owner->ScreenBounds() : system->WorkArea();
    CenterOn(area);
  }
  if (options.layered) alpha_ = 255;
}

inline FakeForm::~FakeForm() {
  if (system_ != nullptr) system_->FormGone(this);
}

}  // namespace quillon::ui::fake
