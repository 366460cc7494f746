#include "installer/app/main/skin_check.h"

#include <memory>

#include "installer/app/pages/main_pages.h"
#include "installer/app/picker/rpm_window.h"
#include "installer/app/skin_manager/skin_manager.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/published_form.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon {

Status CheckSkin(const std::vector<std::uint8_t>& atlas_png, const std::string& document) {
  skin::DefaultSkin pictures;
  if (Status s = skin::DefaultSkin::Load(&pictures); !s) return s;
  // Text is measured by a fixed width: a skin's checks depend on no font.
  ui::testing::FixedText text;
  ui::fake::FakeWindowSystem windows(&text);
  std::unique_ptr<ui::Form> form = windows.CreateForm({});
  MainPages pages(windows, *form, pictures);
  TfrmRPM picker(windows, form.get(), pictures);
  ui::PublishedForm main_form(*form);
  ui::PublishedForm picker_form(picker.form());
  TWMSkinManager manager;
  manager.AddComponent("frmMain", &main_form);
  manager.AddComponent("frmRPM", &picker_form);
  if (Status s = manager.LoadAtlas(atlas_png); !s) return s;
  return manager.ParseJson(document);
}

}  // namespace quillon
