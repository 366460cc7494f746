/*
 * Builds the colour-keyed model picker window and wires its controls' events to its handlers. The
 * constructor creates a layered form keyed on fuchsia and paints one skin picture as the
 * background. It crops pieces of that picture for the page control, the bottom image and seven
 * frame strips, so each lines up with what lies beneath it. Showing the form or clicking a tab
 * resets the slider's range from the page control's scroll count. The slider's scroll event is
 * what moves the pages, wheel turns included. A left-button drag on a strip moves the window;
 * Escape, the close button or a selection closes it.
 */
#include "installer/app/picker/rpm_window.h"

#include "installer/skin/skin_painter.h"
#include "installer/ui/color.h"

namespace quillon {

using namespace ui;
using namespace controls;

namespace {

// The colour key: the layered window is cut out where this colour shows, and the page control uses
// it as its transparent colour.
constexpr Color kFuchsia = Rgb(255, 0, 255);

// Places of the frame strips around the page control (left, top, width, height).
constexpr Rect kStrips[7] = {
    {0, 0, 792, 8},      {0, 0, 8, 736},     {784, 0, 792, 736}, {0, 728, 792, 736},
    {592, 150, 656, 158}, {648, 150, 656, 735}, {592, 150, 600, 735},
};

}  // namespace

// One section per language code: key 0 is the hint, with <model> replaced by the mod's name, and
// key 1 is the label on a replaced model.
const char TfrmRPM::kLangs[] =
    "[ru]\n0=\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0"
    "\xBD\xD0\xB0 \xD0\xBD\xD0\xB0 <model>\n1=\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xBE\n"
    "[en]\n0=Model is replaced by <model>\n1=Replaced\n"
    "[de]\n0=Das Modell wird durch <model> ersetzt\n1=Ersetzt\n";

// Turns beyond 480 either way pass through whole. Turns from 120 to 480 are quartered, truncating
// toward zero, so 250 gives 62 and 480 gives 120. Anything under a notch gives 0, so a half notch
// of 60 does not scroll.
int TfrmRPM::WheelStep(int delta) {
  if (delta > 480 || delta < -480) return delta;
  if (delta >= 120 || delta <= -120) return delta / 4;
  return 0;
}

TfrmRPM::TfrmRPM(WindowSystem& windows, Form* owner, const skin::DefaultSkin& skin) : owner_(owner) {
  FormOptions options;
  options.caption = "TfrmRPM";
  options.client_size = kClientSize;
  options.layered = true;
  options.color_key = kFuchsia;
  options.owner = owner;
  options.center = true;
  // Not dragged by its background: only the frame strips move it, through StripMouseDown and
  // StripMouseMove.
  options.drag_by_background = false;
  options.taskbar_button = false;
  form_ = windows.CreateForm(options);
  Surface& s = form_->GetSurface();
  // One painting of the whole window; the page control and the frame pictures each show their
  // part of it, so the window reads as one piece with the key colour around it.
  const Bitmap& look = skin.Get("rpm_window");
  s.SetColor(kFuchsia);
  s.SetBackground(look);

  auto* pages = s.Add<WTSPPageGraphicControl>();
  WTSPPageGraphicControl1 = pages;
  pages->name = "WTSPPageGraphicControl1";
  pages->SetBounds(0, 0, 792, 736);
  pages->TabBufferHeight = 20;
  pages->TabTransparentColor = FromDesignerColor(16712191);
  pages->TabsTop = 110;
  pages->MaxTabsWidth = 40;
  pages->MaxWidthTab = 65;
  pages->LabelDisableDeltaWidth = -7;
  pages->LabelDisableDeltaTop = 80;
  // SetLanguage replaces this with kLangs key 1, as the tests read it back in English and German.
  pages->LabelDisableText = "\xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0\xBD\xD0\xBE";
  // The tab captions in the skin's text colour: its tabs are dark.
  pages->SetFont(WindowFont(12, true, skin::palette::kText));
  pages->LabelFontDisable = WindowFont(11, true, kBlack);
  pages->FontLabels = WindowFont(11, true, kWhite);
  pages->FontColorDisableImages = FromDesignerColor(11921371);
  pages->LeftFirstImageMargin = 60;
  pages->TopFirstImageMargin = 29;
  pages->TopImageMargin = 90;
  pages->ImageMargin = 60;
  pages->LineCount = 3;
  pages->TransparentColor = kFuchsia;
  pages->Transparent = true;
  // The page control draws its own crop of the window picture, taken at its bounds, so it matches
  // the background beneath it.
  pages->BackgroundImage = look.Crop(pages->BoundsRect());
  pages->PictureBack = skin.Get("picture_back");
  pages->PictureBackDisable = skin.Get("picture_back_disable");
  pages->PictureLabel = skin.Get("picture_label");
  pages->SetTabSkin(skin.Get("tab"));
  pages->SetTabSkinMouse(skin.Get("tab_mouse"));
  pages->SetActiveTabSkin(skin.Get("tab_active"));
  pages->Langs = kLangs;
  // Every selection closes the picker; the handler FillModelPages gives the block calls this one
  // with the chosen name.
  pages->OnSelect = [this](Control&, const std::string&, int, const std::string&) { Close(); };
  pages->OnTabClick = [this](Control&, const std::string&, int) { TabClick(); };

  WTSPSlider1 = s.Add<WTSPSlider>();
  WTSPSlider1->name = "WTSPSlider1";
  WTSPSlider1->SetBounds(616, 217, 16, 506);
  // FormShow and TabClick later set the range from the page control's scroll count.
  WTSPSlider1->SetMax(100);
  WTSPSlider1->cursor = Cursor::kHand;
  WTSPSlider1->SetSliderImage(skin.Get("slider_track"));
  WTSPSlider1->SetSliderButton(skin.Get("slider_thumb"));
  // This is the one path that moves the pages; MouseWheel goes through it by setting the slider's
  // position.
  WTSPSlider1->OnScroll = [this](WTSPSlider&, int position) { SliderScroll(position); };

  WTSPImageButton1 = s.Add<WTSPImageButton>();
  WTSPImageButton1->name = "WTSPImageButton1";
  WTSPImageButton1->SetSkinImage(skin.Get("ib_close"));
  WTSPImageButton1->SetSkinEnable(true);
  WTSPImageButton1->SetBounds(607, 162, 34, 32);
  WTSPImageButton1->cursor = Cursor::kHand;
  WTSPImageButton1->OnClick = [this](Control&) { Close(); };

  Image3 = s.Add<ImageControl>();
  Image3->name = "Image3";
  Image3->SetBounds(0, 735, 656, 8);
  // Image3 and each strip show the crop of the window picture at their own bounds, so they blend
  // with the background.
  Image3->SetPicture(look.Crop(Image3->BoundsRect()));
  for (int i = 0; i < 7; ++i) {
    auto* strip = s.Add<ImageControl>();
    strip->name = "Image" + std::to_string(i + 4);
    // The entries are left, top, right, bottom: {784, 0, 792, 736} gives a strip 8 wide and 736
    // tall at x 784.
    const Rect& r = kStrips[i];
    strip->SetBounds(r.left, r.top, r.Width(), r.Height());
    strip->SetPicture(look.Crop(strip->BoundsRect()));
    strip->cursor = Cursor::kSizeAll;
    strip->OnMouseDown = [this](Control&, MouseButton b, int, int x, int y) { StripMouseDown(b, x, y); };
    strip->OnMouseMove = [this](Control&, int shift, int x, int y) { StripMouseMove(shift, x, y); };
    Strips[i] = strip;
  }

  form_->OnShow = [this] { FormShow(); };
  form_->OnMouseWheel = [this](int delta, Point) { MouseWheel(delta); };
  // Only Escape is handled, and it closes the window; any other key returns false, which
  // KeyPressed reports back.
  form_->OnKeyDown = [this](int key) {
    if (key != kKeyEscape) return false;
    Close();
    return true;
  };
}

int TfrmRPM::ShowModal() {
  // Re-centred on the owner on every call; without an owner, the form's own centring option
  // applies.
  if (owner_) form_->CenterOn(owner_->ScreenBounds());
  return form_->ShowModal();
}

void TfrmRPM::Close() { form_->Close(); }

// The scroll count is read when the form shows, after the pages have been filled.
void TfrmRPM::FormShow() { WTSPSlider1->SetMax(WTSPPageGraphicControl1->GetScrollCount()); }

void TfrmRPM::TabClick() {
  // The position goes to 0 first so the new tab starts at its top, then the range is taken from
  // that tab's scroll count.
  WTSPSlider1->SetPosition(0);
  WTSPSlider1->SetMax(WTSPPageGraphicControl1->GetScrollCount());
}

void TfrmRPM::SliderScroll(int position) { WTSPPageGraphicControl1->Scroll(position); }

void TfrmRPM::MouseWheel(int delta) {
  const int step = WheelStep(delta);
  if (step == 0) return;
  // The slider's scroll event moves the pages.
  WTSPSlider1->SetPosition(WTSPSlider1->Position() - step);
}

void TfrmRPM::StripMouseDown(MouseButton button, int x, int y) {
  if (button != MouseButton::kLeft) return;
  // The press point is kept in client coordinates; StripMouseMove converts it again on each move.
  dragging_ = true;
  drag_start_ = {x, y};
}

void TfrmRPM::StripMouseMove(int shift, int x, int y) {
  // A move without the left button ends any drag, so moving after a release does nothing.
  if (!(shift & kLeftHeld)) {
    dragging_ = false;
    return;
  }
  if (!dragging_) return;
  const Rect at = form_->ScreenBounds();
  // Both points are converted with the form's current place, so the window moves by the pointer's
  // client offset from the press: a press at (100, 3) and a move to (120, 13) move it by 20 and
  // 10.
  const Point now = form_->ClientToScreen({x, y}), start = form_->ClientToScreen(drag_start_);
  form_->MoveTo({at.left + now.x - start.x, at.top + now.y - start.y});
}

}  // namespace quillon
