#pragma once
#include <string_view>

#include "installer/app/pages/main_pages.h"
#include "installer/ui/testing/control_by_name.h"

namespace quillon::testing {

// The main window's controls for tests: read by the names the skins and the window's logic know
// them by, pressed through the surface's input as a user presses them.
class PageControls {
 public:
  explicit PageControls(MainPages& pages) : surface_(pages.surface()) {}

  template <class T = ui::Control>
  const T& Get(std::string_view name) const {
    return ui::testing::Named<T>(surface_, name);
  }
  const controls::TSPLabel& Label(std::string_view name) const { return Get<controls::TSPLabel>(name); }
  const controls::WTSPStechButton& Button(std::string_view name) const {
    return Get<controls::WTSPStechButton>(name);
  }
  const controls::WTSPCheckBox& Box(std::string_view name) const { return Get<controls::WTSPCheckBox>(name); }
  const controls::WTSPSlider& Slider() const { return Get<controls::WTSPSlider>("WTSPSlider1"); }
  void Click(std::string_view name) const { ui::testing::ClickNamed(surface_, name); }
  // The control's own click without the mouse, for one the page keeps hidden where a test asks
  // only what the press does.
  void Press(std::string_view name) const {
    Get(name);
    surface_.Find(name)->Click();
  }

 private:
  ui::Surface& surface_;
};

}  // namespace quillon::testing
