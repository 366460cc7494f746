#pragma once
#include <vector>

#include "installer/controls/check_box.h"
#include "installer/controls/image_button.h"
#include "installer/controls/slider.h"
#include "installer/controls/stech_button.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/surface.h"

namespace quillon::gallery {

// One window with every skinned control in each of its states: the place to look at the skin,
// and the window the Windows tests capture and compare with its native drawing.
struct Gallery {
  static constexpr ui::Size kSize{1095, 601};

  // Places everything on the surface. `still` leaves out the animations (for captures).
  void Build(ui::Surface& surface, const skin::DefaultSkin& skin, bool still);

  // Where the native edit goes (the window puts one there; a native drawing leaves it empty).
  ui::Rect edit_area;
  // Areas whose pixels depend on the system's fonts beyond the text itself (wrapped text).
  std::vector<ui::Rect> font_dependent_areas;

  // Controls the tests point at.
  controls::WTSPStechButton* install = nullptr;
  controls::WTSPImageButton* close = nullptr;
  controls::WTSPCheckBox* first_box = nullptr;
  controls::WTSPSlider* slider = nullptr;
};

}  // namespace quillon::gallery
