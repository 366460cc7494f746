// The skin document: any text applied to a small window of two pictures, with a 4 x 2 atlas to
// cut rectangles from.
#include <cstdint>
#include <string>

#include "installer/app/skin_manager/skin_manager.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/image_control.h"
#include "installer/ui/published_form.h"
#include "installer/ui/testing/fixed_text.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ui::testing::FixedText text;
  ui::fake::FakeWindowSystem windows{&text};
  std::unique_ptr<ui::Form> form = windows.CreateForm({});
  ui::PublishedForm published_form{*form};
  ui::ImageControl* back = form->GetSurface().Add<ui::ImageControl>();
  back->name = "imgBack";
  form->GetSurface().Add<ui::ImageControl>()->name = "imgLogo";
  TWMSkinManager skin;
  skin.AddComponent("frmMain", &published_form);
  ui::Bitmap atlas(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) atlas.Set(x, y, ui::Argb(200 + x, x * 60, y * 100, 255));
  if (!skin.LoadAtlas(ui::EncodePng(atlas)).ok()) __builtin_trap();
  skin.ParseJson(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
