#pragma once
#include <memory>
#include <vector>

#include "installer/platform/win32/windows_api.h"
#include "installer/ui/window_system.h"

struct ITaskbarList3;

namespace quillon::ui::win32 {

class Win32WindowSystem;
class Win32Edit;

// A borderless window with a 32-bit DIB back buffer showing a surface.
class Win32Form : public Form {
 public:
  Win32Form(Win32WindowSystem* system, const FormOptions& options);
  ~Win32Form() override;

  Surface& GetSurface() override { return surface_; }
  void SetCaption(const std::string& caption) override;
  std::string Caption() const override;
  void Show() override;
  void Hide() override;
  bool Visible() const override;
  void Close() override;
  int ShowModal() override;
  void EndModal(int result) override;
  void SetAlpha(int alpha) override;
  int Alpha() const override { return alpha_; }
  void SetClientSize(Size size) override;
  DpiScale Scale() const override { return scale_; }
  Point ClientToScreen(Point client) const override;
  Rect ScreenBounds() const override;
  void MoveTo(Point top_left) override;
  void CenterOn(const Rect& area) override;
  void BringToFront() override;
  Edit* CreateEdit() override;
  int PopupMenu(const std::vector<MenuItem>& items, Point screen) override;
  void ShowBalloonHint(const std::string& title, const std::string& text, const Rect& anchor,
                       int hide_after_ms) override;
  void SetTaskbarProgress(std::uint64_t done, std::uint64_t total) override;
  void* NativeHandle() const override { return hwnd_; }

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

 private:
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  // The back buffer for the logical client at the current scale.
  void MakeBackBuffer();
  // The window's size on the screen follows the logical client at the current scale.
  void FitWindow(const RECT* suggested);
  void DpiChanged(int dpi, const RECT* suggested);
  void ApplyLayered();
  void OnMouse(UINT msg, WPARAM wp, LPARAM lp);
  int Shift(WPARAM wp) const;
  void ShowHint(const std::string& text);
  Win32Edit* EditFor(HWND hwnd) const;
  // The window follows the pointer: the left button is held since a press on the background.
  bool Dragging() const;

  Win32WindowSystem* system_;
  FormOptions options_;
  HWND hwnd_ = nullptr;
  HDC mem_dc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  Bitmap back_;
  Surface surface_;
  DpiScale scale_;
  int alpha_ = 255;
  HCURSOR cursor_ = nullptr;
  bool tracking_leave_ = false;
  // The edit that had the keyboard when the window was last deactivated: it gets it back when
  // the window is activated again, as a dialog's control does.
  HWND keyboard_edit_ = nullptr;
  POINT drag_start_{};
  RECT drag_window_{};
  bool modal_ = false;
  int modal_result_ = 0;
  std::vector<std::unique_ptr<Win32Edit>> edits_;
  HWND balloon_ = nullptr;
  HWND hint_ = nullptr;
  ITaskbarList3* taskbar_ = nullptr;
  bool taskbar_tried_ = false;
};

}  // namespace quillon::ui::win32
