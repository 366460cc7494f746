#include "installer/app/pages/screenshot_viewer.h"

#include <algorithm>
#include <cstdint>

#include "installer/skin/skin_painter.h"

namespace quillon {

using namespace ui;
using namespace controls;
namespace pal = skin::palette;

namespace {

constexpr int kBorder = 10;  // the frame's thickness
constexpr int kEnd = 24;     // the fixed pieces beside the corners
constexpr int kMiddle = 8;   // the stretched pieces' sample

Bitmap Crop(const Bitmap& source, const Rect& part) {
  Bitmap out(part.Width(), part.Height());
  Canvas(out).Copy(source, -part.left, -part.top);
  return out;
}

// The frame's sixteen pieces, cut from one frame drawn here: corners, the pieces beside them
// with the accent marks, and the middles that stretch.
std::array<Bitmap, 16> FramePieces() {
  const int size = 2 * kBorder + 2 * kEnd + kMiddle;
  Bitmap frame(size, size, pal::kRaised);
  Canvas c(frame);
  c.Frame({0, 0, size, size}, pal::kBorder);
  c.Frame({kBorder - 1, kBorder - 1, size - kBorder + 1, size - kBorder + 1}, pal::kBase);
  // Accent marks along the outer edge at each corner.
  for (int corner = 0; corner < 4; ++corner) {
    const bool right = corner & 1, bottom = corner & 2;
    const int x = right ? size - kBorder - kEnd : 0;
    const int y = bottom ? size - 3 : 0;
    c.Fill(Rect::FromSize(x + (right ? 0 : 1), y + (bottom ? 0 : 1), kBorder + kEnd - 1, 2), pal::kAccent);
    const int vx = right ? size - 3 : 1;
    const int vy = bottom ? size - kBorder - kEnd : 1;
    c.Fill(Rect::FromSize(vx, vy, 2, kBorder + kEnd - 1), pal::kAccent);
  }
  const int cols[6] = {0, kBorder, kBorder + kEnd, kBorder + kEnd + kMiddle, size - kBorder, size};
  std::array<Bitmap, 16> p;
  for (int i = 0; i < 5; ++i) {
    p[std::size_t(i)] = Crop(frame, {cols[i], 0, cols[i + 1], kBorder});             // Image1..5
    p[std::size_t(11 + i)] = Crop(frame, {cols[i], size - kBorder, cols[i + 1], size});  // Image12..16
  }
  // Image6/7, Image8/9, Image10/11: the left and right edges from the top down.
  for (int i = 0; i < 3; ++i) {
    p[std::size_t(5 + 2 * i)] = Crop(frame, {0, cols[i + 1], kBorder, cols[i + 2]});
    p[std::size_t(6 + 2 * i)] = Crop(frame, {size - kBorder, cols[i + 1], size, cols[i + 2]});
  }
  return p;
}

}  // namespace

void ViewerStepArea::SetHighlighted(bool on) {
  if (on == highlighted_) return;
  highlighted_ = on;
  Invalidate();
}

void ViewerStepArea::Paint(Canvas& canvas) {
  if (!highlighted_) return;
  // A shade towards the edge and a chevron pointing the way.
  const int w = Width(), h = Height();
  for (int x = 0; x < w; ++x) {
    const int from_edge = forward_ ? w - 1 - x : x;
    const int alpha = std::max(0, 110 - from_edge * 110 / std::max(1, w));
    canvas.Fill({x, 0, x + 1, h}, Argb(alpha, 0, 0, 0));
  }
  const int cx = forward_ ? w - 28 : 28, cy = h / 2;
  for (int i = 0; i < 14; ++i) {
    const int dx = forward_ ? -i : i;
    canvas.Fill(Rect::FromSize(cx + dx - 1, cy - i - 1, 3, 3), kWhite);
    canvas.Fill(Rect::FromSize(cx + dx - 1, cy + i - 1, 3, 3), kWhite);
  }
}

TfrmScrinShot::TfrmScrinShot(WindowSystem& windows, Form& owner, const skin::DefaultSkin& skin,
                             TSPImageScroll& strip)
    : windows_(windows), strip_(strip) {
  FormOptions o;
  o.caption = "Quillon";
  o.layered = true;
  o.owner = &owner;
  o.center = false;
  o.drag_by_background = true;
  o.taskbar_button = false;
  form_ = windows.CreateForm(o);
  form_->SetAlpha(0);
  Surface& s = form_->GetSurface();
  s.SetColor(kBackground);

  const std::array<Bitmap, 16> pieces = FramePieces();
  for (std::size_t i = 0; i < 16; ++i) {
    Image[i] = s.Add<ImageControl>();
    Image[i]->name = "Image" + std::to_string(i + 1);
    Image[i]->SetStretch(true);
    Image[i]->SetPicture(pieces[i]);
    Image[i]->SetBounds(0, 0, pieces[i].width(), pieces[i].height());
    Image[i]->drags_window = true;
  }
  imgScreen = s.Add<ImageControl>();
  imgScreen->name = "imgScreen";
  imgScreen->drags_window = true;
  prew = s.Add<ViewerStepArea>(false);
  prew->name = "prew";
  next = s.Add<ViewerStepArea>(true);
  next->name = "next";
  btnExit = s.Add<WTSPImageButton>();
  btnExit->name = "btnExit";
  btnExit->SetSkinEnable(true);
  btnExit->SetSkinImage(skin.Get("ib_close"));
  btnExit->SetBounds(0, 0, btnExit->Width(), btnExit->Height());
  btnExit->cursor = Cursor::kHand;
  btnExit->OnClick = [this](Control&) { btnExitClick(); };

  // Over the picture the half under the pointer lights up; a press that does not move the
  // window steps that way.
  imgScreen->OnMouseMove = [this](Control& c, int, int x, int) {
    prew->SetHighlighted(prew->Visible() && x < c.Width() / 2);
    next->SetHighlighted(next->Visible() && x >= c.Width() / 2);
  };
  imgScreen->OnMouseLeave = [this](Control&) {
    prew->SetHighlighted(false);
    next->SetHighlighted(false);
  };
  imgScreen->OnMouseDown = [this](Control&, MouseButton b, int, int, int) {
    if (b != MouseButton::kLeft) return;
    pressed_ = true;
    press_bounds_ = form_->ScreenBounds();
  };
  imgScreen->OnMouseUp = [this](Control& c, MouseButton b, int, int x, int) {
    if (b != MouseButton::kLeft || !pressed_) return;
    pressed_ = false;
    const Rect now = form_->ScreenBounds();
    if (now != press_bounds_) {
      if (OnMoved) OnMoved({(now.left + now.right) / 2, (now.top + now.bottom) / 2});
      return;
    }
    if (x < c.Width() / 2) prewClick();
    else nextClick();
  };

  form_->OnShow = [this] { FormShow(); };
  form_->OnKeyDown = [this](int key) { return FormKeyDown(key); };
  Timer1.SetService(&windows.Timers());
  Timer1.SetInterval(1);
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

TfrmScrinShot::~TfrmScrinShot() = default;

void TfrmScrinShot::LoadPicture(const Picture& picture) {
  // A picture larger than the screen (less the frame, in the window's logical pixels) is scaled
  // down to fit, keeping its shape; the window never grows beyond the screen.
  const Rect area = windows_.WorkArea();
  const Size room = form_->Scale().LengthToLogical(Size{area.Width(), area.Height()});
  const int frame_w = Image[7]->GetPicture().width() + Image[8]->GetPicture().width();
  const int frame_h = Image[2]->GetPicture().height() + Image[13]->GetPicture().height();
  const Size shown = FitPicture({picture.width(), picture.height()}, {room.width - frame_w, room.height - frame_h});
  imgScreen->SetPicture(picture);
  imgScreen->SetStretch(shown.width != picture.width() || shown.height != picture.height());
  imgScreen->SetBounds(0, 0, shown.width, shown.height);
  LayoutFrame(shown.width, shown.height);
}

Size FitPicture(Size picture, Size room) {
  room.width = std::max(1, room.width);
  room.height = std::max(1, room.height);
  const std::int64_t w = std::max(1, picture.width), h = std::max(1, picture.height);
  if (w <= room.width && h <= room.height) return picture;
  if (w * room.height >= h * room.width) {  // the width limits it
    return {room.width, int(std::max<std::int64_t>(1, h * room.width / w))};
  }
  return {int(std::max<std::int64_t>(1, w * room.height / h)), room.height};
}

void TfrmScrinShot::LayoutFrame(int width, int height) {
  auto w = [&](int i) { return Image[std::size_t(i - 1)]->GetPicture().width(); };
  auto h = [&](int i) { return Image[std::size_t(i - 1)]->GetPicture().height(); };
  auto place = [&](int i, int x, int y, int cw, int ch) {
    Image[std::size_t(i - 1)]->SetBounds(x, y, std::max(0, cw), std::max(0, ch));
  };
  const int left = w(1), top = h(4);
  const int window_w = width + w(8) + w(9);
  const int window_h = height + h(3) + h(14);
  // Top row.
  place(1, 0, 0, w(1), h(1));
  place(2, left, 0, w(2), h(2));
  place(3, left + w(2), 0, width - w(2) - w(4), h(3));
  place(4, left + width - w(4), 0, w(4), h(4));
  place(5, left + width, 0, w(5), h(5));
  // Sides.
  const int edge = height - h(6) - h(10);
  place(6, 0, top, w(6), h(6));
  place(7, left + width, top, w(7), h(7));
  place(8, 0, top + h(6), w(8), edge);
  place(9, left + width, top + h(7), w(9), edge);
  place(10, 0, top + height - h(10), w(10), h(10));
  place(11, left + width, top + height - h(11), w(11), h(11));
  // Bottom row.
  const int bottom = top + height;
  place(12, 0, bottom, w(12), h(12));
  place(13, left, bottom, w(13), h(13));
  place(14, left + w(13), bottom, width - w(13) - w(15), h(14));
  place(15, left + width - w(15), bottom, w(15), h(15));
  place(16, left + width, bottom, w(16), h(16));

  form_->SetClientSize({window_w, window_h});
  imgScreen->SetBounds(left, top, width, height);
  btnExit->SetBounds(width - btnExit->Width() + 4, top + 4, btnExit->Width(), btnExit->Height());
  PlaceStepAreas();
}

void TfrmScrinShot::PlaceStepAreas() {
  const Rect pic = imgScreen->BoundsRect();
  const int half = pic.Width() / 2;
  prew->SetBounds(pic.left, pic.top, half, pic.Height());
  next->SetBounds(pic.left + pic.Width() - half, pic.top, half, pic.Height());
}

void TfrmScrinShot::Show() {
  form_->Show();
  if (form_->Visible()) form_->BringToFront();
}

void TfrmScrinShot::FormShow() {
  fading_out_ = false;
  form_->SetAlpha(0);
  Timer1.SetEnabled(true);
  index_ = strip_.ClickedIndex();
  prew->SetVisible(index_ > 0);
  next->SetVisible(index_ + 1 < strip_.rImagesCount());
  prew->SetHighlighted(false);
  next->SetHighlighted(false);
}

void TfrmScrinShot::Hide() {
  Timer1.SetEnabled(false);
  fading_out_ = false;
  form_->Hide();
}

void TfrmScrinShot::Timer1Timer() {
  const int alpha = form_->Alpha();
  if (!fading_out_) {
    if (alpha < 245) {
      form_->SetAlpha(alpha + kFadeStep);
    } else {
      form_->SetAlpha(255);
      Timer1.SetEnabled(false);
      // The cross-fade ends: the viewer underneath goes.
      if (other_ != nullptr && other_->Tag != Tag) other_->Hide();
    }
  } else if (alpha > 10) {
    form_->SetAlpha(std::max(0, alpha - kFadeStep));
  } else {
    form_->SetAlpha(0);
    fading_out_ = false;
    Timer1.SetEnabled(false);
    form_->Hide();
  }
}

void TfrmScrinShot::Step(int by) {
  if (Timer1.Enabled()) return;
  const int to = index_ + by;
  if (to < 0 || to >= strip_.rImagesCount()) return;
  index_ = to;
  strip_.SelectPicture(to);
}

void TfrmScrinShot::prewClick() { Step(-1); }
void TfrmScrinShot::nextClick() { Step(1); }

bool TfrmScrinShot::FormKeyDown(int key) {
  if (key == kLeftKey) prewClick();
  else if (key == kRightKey) nextClick();
  else if (key == kKeyEscape) btnExitClick();
  else return false;
  return true;
}

void TfrmScrinShot::btnExitClick() {
  if (OnClosed) OnClosed();
  fading_out_ = true;
  Timer1.SetEnabled(true);
}

ScreenshotViewers::ScreenshotViewers(WindowSystem& windows, Form& main, const skin::DefaultSkin& skin,
                                     TSPImageScroll& strip)
    : main_(main),
      strip_(strip),
      first_(windows, main, skin, strip),
      second_(windows, main, skin, strip) {
  first_.SetOther(&second_);
  second_.SetOther(&first_);
  for (TfrmScrinShot* v : {&first_, &second_}) {
    v->OnClosed = [this] { screen_index_ = -1; };
    v->OnMoved = [this](Point centre) { shot_center_ = centre; };
  }
}

void ScreenshotViewers::Open(int index) {
  if (index == screen_index_) return;
  const Picture* picture = strip_.fPicture(index);
  if (picture == nullptr) return;
  screen_index_ = index;
  if (OnBringStripToFront) OnBringStripToFront();
  if (first_.Showing()) ShowIn(second_, *picture, 2, false);
  else if (second_.Showing()) ShowIn(first_, *picture, 1, false);
  else ShowIn(first_, *picture, 3, true);
}

void ScreenshotViewers::ShowIn(TfrmScrinShot& viewer, const Picture& picture, int tag, bool on_main) {
  viewer.LoadPicture(picture);
  viewer.Tag = tag;
  if (on_main) {
    const Rect m = main_.ScreenBounds();
    shot_center_ = {(m.left + m.right) / 2, (m.top + m.bottom) / 2};
  }
  viewer.form().CenterOn({shot_center_.x, shot_center_.y, shot_center_.x, shot_center_.y});
  viewer.Show();
}

void ScreenshotViewers::HideAll() {
  for (TfrmScrinShot* v : {&first_, &second_})
    if (v->Showing()) v->Hide();
}

}  // namespace quillon
