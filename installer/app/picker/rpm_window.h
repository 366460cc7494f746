#pragma once
#include <memory>
#include <string>

#include "installer/controls/image_button.h"
#include "installer/controls/page_graphic_control.h"
#include "installer/controls/slider.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/image_control.h"
#include "installer/ui/window_system.h"

namespace quillon {

// The model picker: a borderless window shaped by its pictures (fuchsia is see-through) with the
// pages of models, a slider that scrolls them, a close button and frame strips to drag it by.
// The main window creates it once; the model-replacement block fills its pages, and a click on
// a model (OnSelect) or the close button closes it.
class TfrmRPM {
 public:
  static constexpr ui::Size kClientSize{809, 743};

  TfrmRPM(ui::WindowSystem& windows, ui::Form* owner, const skin::DefaultSkin& skin);

  // How much the slider's position drops for a wheel turn of `delta` (120 a notch).
  static int WheelStep(int delta);

  // Shows the window modally, centred on its owner.
  int ShowModal();
  void Close();

  ui::Form& form() { return *form_; }
  bool dragging() const { return dragging_; }

  // The pages of models: the model-replacement block fills them, marks the replaced ones and
  // opens the picker on the chosen one's page.
  controls::WTSPPageGraphicControl& ModelPages() { return *WTSPPageGraphicControl1; }

  // The page control's texts per language: the hint on a replaced model and its label.
  static const char kLangs[];

  // Handlers, public for the window system's events and tests.
  void FormShow();
  void TabClick();
  void SliderScroll(int position);
  void MouseWheel(int delta);
  void StripMouseDown(ui::MouseButton button, int x, int y);
  void StripMouseMove(int shift, int x, int y);

 private:
  // The controls, named as skins know them (skins and tests reach them through the surface).
  controls::WTSPPageGraphicControl* WTSPPageGraphicControl1 = nullptr;
  controls::WTSPSlider* WTSPSlider1 = nullptr;
  controls::WTSPImageButton* WTSPImageButton1 = nullptr;
  ui::ImageControl* Image3 = nullptr;
  // The frame strips around the page control, Image4 .. Image10.
  ui::ImageControl* Strips[7] = {};

  std::unique_ptr<ui::Form> form_;
  ui::Form* owner_;
  bool dragging_ = false;
  ui::Point drag_start_;
};

}  // namespace quillon
