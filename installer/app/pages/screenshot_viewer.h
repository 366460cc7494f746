#pragma once
#include <array>
#include <functional>
#include <memory>

#include "installer/controls/image_button.h"
#include "installer/controls/image_scroll.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/color.h"
#include "installer/ui/image_control.h"
#include "installer/ui/timer.h"
#include "installer/ui/window_system.h"

namespace quillon {

// One half of the picture that steps to the previous or next screenshot: it shows an arrow
// while the pointer is over its half and leaves the mouse to the picture beneath it.
class ViewerStepArea : public ui::Control {
 public:
  explicit ViewerStepArea(bool forward) : forward_(forward) {}
  bool Highlighted() const { return highlighted_; }
  void SetHighlighted(bool on);
  bool HitTest(ui::Point) const override { return false; }
  void Paint(ui::Canvas& canvas) override;

 private:
  bool forward_;
  bool highlighted_ = false;
};

// The size a picture is shown at in `room`: as it is when it fits, else scaled down to fit
// with its shape kept.
ui::Size FitPicture(ui::Size picture, ui::Size room);

// A screenshot viewer: a borderless window that fades in over the main window, frames one
// picture of the strip with sixteen pieces and steps through the strip's pictures. Two of them
// alternate so that the next picture cross-fades over the previous one.
class TfrmScrinShot {
 public:
  static constexpr ui::Color kBackground = ui::FromDesignerColor(11921371);
  static constexpr int kFadeStep = 15;
  static constexpr int kLeftKey = 0x25;   // VK_LEFT
  static constexpr int kRightKey = 0x27;  // VK_RIGHT

  TfrmScrinShot(ui::WindowSystem& windows, ui::Form& owner, const skin::DefaultSkin& skin,
                controls::TSPImageScroll& strip);
  ~TfrmScrinShot();
  TfrmScrinShot(const TfrmScrinShot&) = delete;
  TfrmScrinShot& operator=(const TfrmScrinShot&) = delete;

  // The viewer whose window the end of a cross-fade hides (when its tag differs).
  void SetOther(TfrmScrinShot* other) { other_ = other; }
  int Tag = 0;

  // Shows the picture in the frame, at its size or scaled down to fit the screen, and sizes the
  // window around it.
  void LoadPicture(const ui::Picture& picture);
  // Shows the window: it fades in from transparent.
  void Show();
  bool Showing() const { return form_->Visible(); }
  // Hidden at once (the main window's exit).
  void Hide();

  void prewClick();
  void nextClick();
  void btnExitClick();
  bool FormKeyDown(int key);

  int Index() const { return index_; }
  bool FadingOut() const { return fading_out_; }
  bool Fading() const { return Timer1.Enabled(); }

  ui::Form& form() { return *form_; }
  ui::Timer Timer1;

  // The close button was pressed (the main window forgets which picture is open).
  std::function<void()> OnClosed;
  // The viewer was dragged; its new centre on the screen.
  std::function<void(ui::Point centre)> OnMoved;

 private:
  void LayoutFrame(int width, int height);
  void PlaceStepAreas();
  void FormShow();
  void Timer1Timer();
  void Step(int by);

  ui::WindowSystem& windows_;
  controls::TSPImageScroll& strip_;
  std::unique_ptr<ui::Form> form_;
  // The controls, named as on the form (tests reach them through the surface by these names).
  ui::ImageControl* imgScreen = nullptr;
  std::array<ui::ImageControl*, 16> Image{};  // Image1 .. Image16 as Image[0] .. Image[15]
  controls::WTSPImageButton* btnExit = nullptr;
  ViewerStepArea* prew = nullptr;
  ViewerStepArea* next = nullptr;

  TfrmScrinShot* other_ = nullptr;
  bool fading_out_ = false;
  int index_ = 0;
  ui::Rect press_bounds_;
  bool pressed_ = false;
};

// The main window's two viewers and what it remembers of them: which picture is open and the
// point on which the next viewer is centred.
class ScreenshotViewers {
 public:
  ScreenshotViewers(ui::WindowSystem& windows, ui::Form& main, const skin::DefaultSkin& skin,
                    controls::TSPImageScroll& strip);

  // A click on picture `index` of the strip.
  void Open(int index);
  // The main window's exit: open viewers go at once.
  void HideAll();

  int ScreenIndex() const { return screen_index_; }
  ui::Point ShotCenter() const { return shot_center_; }
  TfrmScrinShot& Viewer(int i) { return i == 0 ? first_ : second_; }

  // Called before a viewer is shown, so the strip and its buttons stay above it.
  std::function<void()> OnBringStripToFront;

 private:
  void ShowIn(TfrmScrinShot& viewer, const ui::Picture& picture, int tag, bool on_main);

  ui::Form& main_;
  controls::TSPImageScroll& strip_;
  TfrmScrinShot first_;
  TfrmScrinShot second_;
  int screen_index_ = -1;
  ui::Point shot_center_;
};

}  // namespace quillon
