/*
 * Builds one made-up sample page that both the native drawing and the Windows check show, and
 * reports which control areas a pixel comparison must skip. ShowSamplePage fills the screenshot
 * strip with three drawn scenes, the description panels and the path. For any page but welcome it
 * also hides the model block and sets a run state, a log and the progress. It then applies English
 * texts. FontDependentAreas reads the shown controls by name and collects the rectangles of the
 * visible ones, so its result depends on what ShowSamplePage left visible.
 */
#include "installer/app/pages/testing/sample_pages.h"

#include "installer/app/lang/window_languages.h"
#include "installer/app/pages/testing/page_controls.h"
#include "installer/app/window/run_texts.h"

namespace quillon::testing {

namespace {

// A made-up screenshot: a sky over a ridge.
ui::Picture Scene(int w, int h, ui::Color sky) {
  ui::Bitmap b(w, h, sky);
  ui::Canvas c(b);
  for (int x = 0; x < w; ++x) {
    // The ridge sits about two thirds down and wobbles by x*7 mod 23 minus 11, so between -11 and
    // +11 pixels; for h = 180 and x = 5 it is 120 + 12 - 11 = 121.
    const int ridge = h * 2 / 3 + (x * 7 % 23) - 11;
    // Each column is filled from the ridge down to the bottom edge.
    c.Fill({x, ridge, x + 1, h}, ui::Rgb(40, 60, 50));
  }
  return ui::Picture(std::move(b));
}

}  // namespace

bool ShowSamplePage(MainPages& pages, const std::string& page) {
  // Any other name is refused before the pages are touched, so the caller can report it.
  if (page != "welcome" && page != "progress" && page != "finish" && page != "failed") return false;
  // The three screenshots go in between LockStrip and UnlockStrip, and FitStrip follows once they
  // are all there.
  pages.LockStrip();
  pages.AddScreenshot(Scene(320, 180, ui::Rgb(90, 140, 200)));
  pages.AddScreenshot(Scene(240, 240, ui::Rgb(200, 120, 80)));
  pages.AddScreenshot(Scene(320, 200, ui::Rgb(110, 170, 120)));
  pages.UnlockStrip();
  pages.FitStrip();
  DescriptionPanels p;
  p.mod_name = "First-person camera";
  p.description = "Puts the camera at the player's eyes, on foot and in vehicles.";
  p.autor_caption = "Autor:";
  p.autor_name = "Quillon developers";
  p.email_caption = "Email:";
  p.email = "team@example.org";
  p.uploader_caption = "Uploader:";
  p.uploader_name = "Ivan";
  pages.ShowPanels(p);
  pages.SetPath("C:\\Games\\GTA San Andreas\\");

  // Static, so it is built once and kept across calls; each call switches it to English before the
  // texts are composed from it.
  static WindowLanguages languages;
  languages.miLangManager.ChangeLanguage("EN");
  WindowRunState state;
  if (page != "welcome") {
    pages.HideModelBlock();
    // Progress shows stage 2 and busy; finish and failed show stage 3 and done, and failed also
    // sets Failed.
    state.Stage = page == "progress" ? 2 : 3;
    state.Busy = page == "progress";
    state.Done = !state.Busy;
    state.Failed = page == "failed";
    std::vector<std::string> log = {"Starting the Installation...", "Copying a file:  Vantor.sp",
                                    "Copying a file:  Vantor.cfg"};
    if (page == "finish") pages.SetInfoLowered(true);
    pages.ShowStage(state);
    pages.SetLog(LogViewText(log));
    pages.SetProgress(page == "progress" ? 60 : 100);
    // A failed page shows no screenshots.
    if (state.Failed) pages.ClearScreenshots();
  }
  // ShowStage runs once more after ApplyTexts; on welcome this is its only call, with the state as
  // constructed.
  pages.ApplyTexts(ComposeWindowTexts(state, {}, languages.miLangManager));
  pages.ShowStage(state);
  return true;
}

std::vector<ui::Rect> FontDependentAreas(MainPages& pages) {
  std::vector<ui::Rect> areas;
  const PageControls shown(pages);
  // Only visible controls count, so a hidden one adds no area.
  for (const char* name : {"lblDescription", "lblBublished", "lblInfo", "WTSPSlider1"})
    if (const ui::Control& c = shown.Get(name); c.Visible()) areas.push_back(c.BoundsRect());
  // The native edit is taken 2 pixels larger on each side.
  if (pages.PathEdit().Visible()) areas.push_back(pages.PathEdit().Bounds().Inflate(2));
  // The type button's caption animates in on a real window; its arrows stay compared.
  // Its place follows its caption's width.
  if (const ui::Control& type = shown.Get("btnTypeInstall"); type.Visible()) {
    ui::Rect r = type.BoundsRect();
    // Widened by 30 pixels on either side, with top and bottom kept.
    areas.push_back({r.left - 30, r.top, r.right + 30, r.bottom});
  }
  // The author panel's height follows the font's line height.
  if (ui::Control* back = pages.surface().Find("imgAutorBack"); back != nullptr && back->Visible())
    areas.push_back(back->BoundsRect().Inflate(8));
  return areas;
}

}  // namespace quillon::testing
