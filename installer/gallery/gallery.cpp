#include "installer/gallery/gallery.h"

#include <cmath>

#include "installer/controls/check_slider.h"
#include "installer/controls/image_scroll.h"
#include "installer/controls/label_button.h"
#include "installer/controls/page_graphic_control.h"
#include "installer/controls/progress_bar.h"
#include "installer/controls/progress_png.h"
#include "installer/controls/sp_label.h"
#include "installer/skin/skin_painter.h"
#include "installer/ui/image_control.h"

namespace quillon::gallery {

using namespace ui;
using namespace controls;
namespace pal = skin::palette;

namespace {

WTSPLabel* Label(Surface& s, const std::string& text, int x, int y, int size, bool bold, Color c) {
  auto* l = s.Add<WTSPLabel>();
  l->SetFont(WindowFont(size, bold, c));
  l->SetBounds(x, y, 400, size + 8);
  l->SetCaption(text);
  l->drags_window = true;
  return l;
}

// A made-up screenshot: sky, hills and a sun, in the given hues.
Bitmap Scene(int w, int h, Color sky, Color hill, float sun) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / h;
      auto mix = [](Color a, Color c, float t) {
        return Rgb(int(RedOf(a) + (RedOf(c) - RedOf(a)) * t), int(GreenOf(a) + (GreenOf(c) - GreenOf(a)) * t),
                   int(BlueOf(a) + (BlueOf(c) - BlueOf(a)) * t));
      };
      Color c = mix(sky, kWhite, fy * 0.5f);
      float ridge = 0.62f + 0.08f * std::sin(x * 0.03f + sun * 6) + 0.04f * std::sin(x * 0.11f);
      if (fy > ridge) c = mix(hill, kBlack, (fy - ridge) * 1.5f);
      float dx = x - w * sun, dy = y - h * 0.3f;
      if (dx * dx + dy * dy < (h * 0.09f) * (h * 0.09f)) c = Rgb(255, 226, 150);
      b.Set(x, y, c);
    }
  return b;
}

}  // namespace

void Gallery::Build(Surface& s, const skin::DefaultSkin& skin, bool still) {
  s.SetClientSize(kSize);
  s.SetColor(pal::kBase);
  s.SetBackground(skin.Get("window_background"));

  // Header.
  Label(s, "Quillon", 24, 14, 18, true, pal::kText);
  Label(s, "Control gallery: every skinned control in each of its states", 24, 38, 11, false, pal::kMuted);
  const char* flags[] = {"flag_ru", "flag_en", "flag_de", "flag_fr"};
  for (int i = 0; i < 4; ++i) {
    auto* flag = s.Add<ImageControl>();
    flag->SetBounds(880 + i * 32, 24, 24, 16);
    flag->SetPicture(skin.Get(flags[i]));
  }
  close = s.Add<WTSPImageButton>();
  close->name = "close";
  close->SetSkinEnable(true);
  close->SetSkinImage(skin.Get("ib_close"));
  close->SetBounds(1095 - 46, 16, close->Width(), close->Height());
  close->cursor = Cursor::kHand;

  // Buttons.
  Label(s, "BUTTONS", 24, 84, 10, true, pal::kMuted);
  Font button_font = WindowFont(13, true, kWhite);
  install = s.Add<WTSPStechButton>();
  install->name = "install";
  install->SetLeftPartButton(skin.Get("btn_primary_left"));
  install->SetCenterPartButton(skin.Get("btn_primary_center"));
  install->SetRightPartButton(skin.Get("btn_primary_right"));
  install->SetLeftPartButtonMouse(skin.Get("btn_primary_left_mouse"));
  install->SetCenterPartButtonMouse(skin.Get("btn_primary_center_mouse"));
  install->SetRightPartButtonMouse(skin.Get("btn_primary_right_mouse"));
  install->SetFont(button_font);
  install->SetFontColorNormal(kWhite);
  install->SetFontColorMouse(kWhite);
  install->SetBounds(24, 106, 140, install->Height());
  install->SetCaption("Install");
  install->cursor = Cursor::kHand;

  auto* browse = s.Add<WTSPStechButton>();
  browse->SetLeftPartButton(skin.Get("btn_secondary_left"));
  browse->SetCenterPartButton(skin.Get("btn_secondary_center"));
  browse->SetRightPartButton(skin.Get("btn_secondary_right"));
  browse->SetLeftPartButtonMouse(skin.Get("btn_secondary_left_mouse"));
  browse->SetCenterPartButtonMouse(skin.Get("btn_secondary_center_mouse"));
  browse->SetRightPartButtonMouse(skin.Get("btn_secondary_right_mouse"));
  browse->SetFont(WindowFont(13, false, pal::kText));
  browse->SetFontColorNormal(pal::kText);
  browse->SetFontColorMouse(kWhite);
  browse->SetBounds(176, 106, 120, browse->Height());
  browse->SetCaption("Exit");
  browse->cursor = Cursor::kHand;

  const char* icons[] = {"ib_close", "ib_up", "ib_down", "ib_browse", "ib_browse"};
  for (int i = 0; i < 5; ++i) {
    auto* b = s.Add<WTSPImageButton>();
    b->SetSkinEnable(true);
    b->SetSkinImage(skin.Get(icons[i]));
    b->SetBounds(24 + i * 40, 156, b->Width(), b->Height());
    if (i == 4) b->SetEnabled(false);
  }

  auto* type = s.Add<WTSPLabelButton>();
  type->SetBounds(230, 160, 190, 24);
  type->SetLeftSkinButton(skin.Get("lb_left"));
  type->SetRightSkinButton(skin.Get("lb_right"));
  type->SetLeftSkinButtonMouse(skin.Get("lb_left_mouse"));
  type->SetRightSkinButtonMouse(skin.Get("lb_right_mouse"));
  type->SetFont(WindowFont(12, true, pal::kText));
  type->SetFontColorNormal(pal::kText);
  type->SetFontColorMouse(pal::kAccentHover);
  type->SetCaptionList({"automatic", "manual"});
  type->cursor = Cursor::kHand;

  // Check boxes in their six looks.
  Label(s, "CHECK BOXES", 24, 206, 10, true, pal::kMuted);
  const char* names[] = {"Unchecked", "Checked", "Mouse over", "Mouse over, checked", "Disabled", "Disabled, checked"};
  for (int i = 0; i < 6; ++i) {
    auto* box = s.Add<WTSPCheckBox>();
    box->SetSkin(skin.Get("check_box"));
    int x = 24 + (i % 2) * 200, y = 230 + (i / 2) * 30;
    box->SetBounds(x, y, box->Width(), box->Height());
    box->SetChecked(i % 2 == 1);
    if (i == 2 || i == 3) box->SetMouse(true);
    if (i >= 4) box->SetEnabled(false);
    box->cursor = Cursor::kHand;
    if (i == 0) first_box = box;
    auto* text = s.Add<WTSPLabelColor>();
    text->SetFont(WindowFont(12, false, pal::kText));
    text->SetFontColor(i >= 4 ? pal::kDisabled : pal::kText);
    text->SetFontColorMouse(i >= 4 ? pal::kDisabled : kWhite);
    text->SetBounds(x + 28, y + 2, 160, 18);
    text->SetCaption(names[i]);
  }

  Label(s, "SWITCH AND PATH", 24, 330, 10, true, pal::kMuted);
  auto* sw = s.Add<WTSPCheckSlider>();
  WTSPCheckSlider::Pictures p;
  p.LEnabled1 = skin.Get("cs_outer_left");
  p.REnabled2 = skin.Get("cs_outer_right");
  p.LEnabledCenter = p.REnabledCenter = skin.Get("cs_center_on");
  p.LEnabled2 = p.REnabled1 = skin.Get("cs_inner_on");
  p.DisableCenter = skin.Get("cs_center_off");
  p.DisableCenterMouse = skin.Get("cs_center_off_mouse");
  p.LDisable2 = p.RDisable1 = skin.Get("cs_inner_off");
  p.LDisableMouse2 = p.RDisableMouse1 = skin.Get("cs_inner_off_mouse");
  sw->SetPictures(p);
  sw->SetBounds(24, 354, 240, 28);
  sw->SetFont(WindowFont(12, true, pal::kMuted));
  sw->SetFontColorSelected(kWhite);
  sw->SetCaptionLeft("Automatic");
  sw->SetCaptionRight("Manual");

  auto* field = s.Add<ImageControl>();
  field->SetBounds(24, 396, 420, 32);
  field->SetPicture(skin.Get("path_edit_background"));
  edit_area = {34, 403, 400, 421};
  auto* open = s.Add<WTSPImageButton>();
  open->SetSkinEnable(true);
  open->SetSkinImage(skin.Get("ib_browse"));
  open->SetBounds(450, 396, open->Width(), open->Height());

  // The model pages.
  auto* pages = s.Add<WTSPPageGraphicControl>();
  pages->SetBounds(470, 78, 440, 326);
  pages->Langs = "[en]\n0=Model is replaced by <model>\n1=Replaced\n";
  pages->SetFont(WindowFont(12, false, pal::kText));
  pages->FontLabels = WindowFont(11, true, pal::kText);
  pages->LabelFontDisable = WindowFont(11, true, pal::kDanger);
  pages->FontColorDisableImages = pal::kMuted;
  pages->LabelDisableDeltaWidth = 0;
  pages->LabelDisableDeltaTop = 34;
  pages->PictureBack = skin.Get("picture_back");
  pages->PictureBackDisable = skin.Get("picture_back_disable");
  pages->PictureLabel = skin.Get("picture_label");
  pages->SetTabSkin(skin.Get("tab"));
  pages->SetTabSkinMouse(skin.Get("tab_mouse"));
  pages->SetActiveTabSkin(skin.Get("tab_active"));
  pages->MaxWidthTab = 80;
  pages->LeftFirstImageMargin = 4;
  pages->TopFirstImageMargin = 10;
  pages->TopImageMargin = 26;
  pages->ImageMargin = 14;
  pages->LineCount = 3;
  pages->HoverColor = pal::kAccent;
  int cars = pages->AddPage("[1]\nen=Cars\n", 1, "en");
  pages->AddPage("[2]\nen=Bikes\n", 2, "en");
  pages->AddPage("[3]\nen=Skins\n", 3, "en");
  const char* models[] = {"Infernus", "Bullet", "Cheetah", "Banshee", "Turismo", "Player skin"};
  Color hues[] = {Rgb(70, 120, 200), Rgb(200, 90, 70), Rgb(90, 170, 110), Rgb(160, 100, 200), Rgb(210, 170, 60), Rgb(80, 160, 180)};
  for (int i = 0; i < 6; ++i) {
    int number = i == 5 ? WTSPPageGraphicControl::kSkinModel : 411 + i;
    Bitmap pic(128, 96);
    Bitmap scene = Scene(112, 70, hues[i], Rgb(30, 40, 50), 0.2f + 0.12f * i);
    Canvas(pic).Draw(scene, 8, 8);
    pages->AddImage(models[i], cars, pic, true, "[" + std::to_string(number) + "]\nen=" + models[i] + "\n", "", number);
  }
  pages->SetLanguage("en");
  pages->SetDisabledNames({"412=Sports pack"});

  // Description text scrolled by the slider.
  auto* description = s.Add<WTSPLabel>();
  description->SetFont(WindowFont(12, false, pal::kMuted));
  description->SetBounds(470, 416, 420, 72);
  description->SetWordWrap(true);
  description->SetCaption(
      "A description scrolls line by line with the slider beside it. This text is long enough to need "
      "several lines at this width, so the slider has a range to move through. Drag the thumb, or press "
      "on the track to centre the thumb there. Every line stays whole while it moves.");
  font_dependent_areas.push_back(description->BoundsRect());
  slider = s.Add<WTSPSlider>();
  slider->SetBounds(898, 416, 16, 72);
  slider->SetSliderImage(skin.Get("slider_track"));
  slider->SetSliderButton(skin.Get("slider_thumb"));
  slider->SetMax(std::max(1, description->ScrollRange()));
  slider->cursor = Cursor::kHand;
  slider->OnScroll = [description](WTSPSlider&, int position) { description->SetScrollPosition(position); };

  // Screenshots.
  auto* strip = s.Add<TSPImageScroll>();
  strip->SetBounds(944, 78, 130, 376);
  strip->SetMaxImageHeight(120);
  strip->SetSpaceImages(8);
  strip->SetMargin(10);
  strip->SetShadowPieces(skin.ShadowPieces());
  strip->SetDrawShadow(true);
  strip->LockUpdate();
  for (int i = 0; i < 5; ++i)
    strip->AddPicture(Picture(Scene(i % 2 ? 160 : 240, i % 2 ? 200 : 135, hues[i], Rgb(40, 60, 50), 0.3f + 0.1f * i)));
  strip->UnlockUpdate();
  auto* up = s.Add<WTSPImageButton>();
  up->SetSkinEnable(true);
  up->SetSkinImage(skin.Get("ib_up"));
  up->SetBounds(974, 462, up->Width(), up->Height());
  auto* down = s.Add<WTSPImageButton>();
  down->SetSkinEnable(true);
  down->SetSkinImage(skin.Get("ib_down"));
  down->SetBounds(1012, 462, down->Width(), down->Height());
  up->OnClick = [strip](Control&) { strip->Scroll(-25); };
  down->OnClick = [strip](Control&) { strip->Scroll(25); };

  // Progress.
  Label(s, "PROGRESS", 24, 500, 10, true, pal::kMuted);
  int y = 524;
  for (int position : {35, 100}) {
    auto* bar = s.Add<WTSPProgressPng>();
    bar->SetBounds(24, y, 560, 16);
    bar->SetBackgroundImage(skin.Get("progress_background"));
    bar->SetProgressImage(skin.Get("progress_fill"));
    bar->SetDecorImage(skin.Get("progress_decor"));
    bar->SetLeftRightMargin(4);
    bar->SetTopBottomMargin(4);
    bar->SetPosition(position);
    y += 30;
  }
  auto* animated = s.Add<WTSPProgressBar>();
  animated->SetBounds(620, 524, 440, 16);
  {
    // The bar's background, shortened: its left part and its rounded right end.
    const Bitmap& full = skin.Get("progress_background");
    Bitmap back(440, full.height());
    Canvas c(back);
    c.DrawPart(full, {0, 0, 432, full.height()}, 0, 0);
    c.DrawPart(full, {full.width() - 8, 0, full.width(), full.height()}, 432, 0);
    animated->SetBackgroundImage(back);
  }
  animated->SetLeftRightMargin(8);
  animated->SetTopBottomMargin(4);
  Picture stripes;
  for (int f = 0; f < (still ? 1 : 8); ++f) {
    Bitmap frame(32, 8);
    for (int yy = 0; yy < 8; ++yy)
      for (int xx = 0; xx < 32; ++xx)
        frame.Set(xx, yy, ((xx + yy + f * 2) / 4) % 2 ? pal::kAccent : pal::kAccentHover);
    stripes.AddFrame(frame, 60);
  }
  animated->SetProgressImage(stripes);
  animated->SetPosition(60);
}

}  // namespace quillon::gallery
