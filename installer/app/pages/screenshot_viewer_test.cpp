#include "installer/app/pages/screenshot_viewer.h"

#include <gtest/gtest.h>

#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/control_by_name.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon {
namespace {

using ui::fake::FakeWindowSystem;

class ViewersTest : public ::testing::Test {
 protected:
  ViewersTest() : windows(&text) {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    main = windows.CreateForm({"main", {1095, 601}});
    main->MoveTo({100, 50});
    strip = main->GetSurface().Add<controls::TSPImageScroll>();
    strip->SetBounds(850, 80, 220, 448);
    for (int i = 0; i < 3; ++i)
      strip->AddPicture(ui::Picture(ui::Bitmap(320 + 40 * i, 200, ui::Rgb(40 * i, 90, 160))));
    viewers = std::make_unique<ScreenshotViewers>(windows, *main, skin, *strip);
    // As the main window wires it: a click on the strip opens the picture.
    strip->OnImageClick = [this](const ui::Picture&, int index) { viewers->Open(index); };
  }

  TfrmScrinShot& V(int i) { return viewers->Viewer(i); }
  // A viewer's control by its name on the viewer's form.
  template <class T = ui::Control>
  static const T& Part(TfrmScrinShot& v, std::string_view name) {
    return ui::testing::Named<T>(v.form().GetSurface(), name);
  }
  void Tick(int n = 1) { windows.timers().Advance(n); }
  // Clicks the picture at x (picture coordinates) in a viewer.
  void ClickPicture(TfrmScrinShot& v, int x) {
    ui::Rect pic = Part(v, "imgScreen").BoundsRect();
    ui::testing::ClickAt(v.form().GetSurface(), {pic.left + x, pic.top + pic.Height() / 2});
  }

  ui::testing::FixedText text;
  FakeWindowSystem windows;
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> main;
  controls::TSPImageScroll* strip = nullptr;
  std::unique_ptr<ScreenshotViewers> viewers;
};

TEST_F(ViewersTest, TheFrameFitsThePicture) {
  strip->SelectPicture(0);
  TfrmScrinShot& v = V(0);
  const int b = Part(v, "Image1").Width();    // the frame's thickness
  const int end = Part(v, "Image2").Width();  // the pieces beside the corners
  ASSERT_GT(b, 0);
  EXPECT_EQ(v.form().GetSurface().ClientSize(), (ui::Size{320 + 2 * b, 200 + 2 * b}));
  EXPECT_EQ(Part(v, "imgScreen").BoundsRect(), ui::Rect::FromSize(b, b, 320, 200));
  EXPECT_EQ(Part(v, "Image3").BoundsRect(), ui::Rect::FromSize(b + end, 0, 320 - 2 * end, b));
  EXPECT_EQ(Part(v, "Image8").Height(), 200 - Part(v, "Image6").Height() - Part(v, "Image10").Height());
  EXPECT_EQ(Part(v, "Image14").Width(), Part(v, "Image3").Width());
  EXPECT_EQ(Part(v, "Image16").BoundsRect().right, 320 + 2 * b);
  EXPECT_EQ(Part(v, "Image16").BoundsRect().bottom, 200 + 2 * b);
  EXPECT_EQ(Part(v, "btnExit").Left(), 320 - Part(v, "btnExit").Width() + 4);
  EXPECT_EQ(Part(v, "btnExit").Top(), b + 4);
  // The step areas cover the picture's halves and leave the mouse to it.
  EXPECT_EQ(Part(v, "prew").BoundsRect(), ui::Rect::FromSize(b, b, 160, 200));
  EXPECT_EQ(Part(v, "next").BoundsRect().right, b + 320);
  EXPECT_FALSE(Part(v, "next").HitTest({5, 5}));
}

// A picture larger than the screen is shown scaled down, shape kept, inside the work area.
TEST_F(ViewersTest, PicturesLargerThanTheScreenAreScaledToFit) {
  const struct {
    ui::Size picture, room, shown;
  } cases[] = {
      {{320, 200}, {1000, 700}, {320, 200}},
      {{1280, 720}, {1000, 700}, {1000, 562}},
      {{720, 1280}, {1000, 700}, {393, 700}},
      {{30000, 20}, {1000, 700}, {1000, 1}},
      {{1280, 720}, {0, -5}, {1, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitPicture(c.picture, c.room), c.shown) << c.picture.width << "x" << c.picture.height;
  }
  FakeWindowSystem small(&text, {0, 0, 1024, 700});
  std::unique_ptr<ui::Form> owner = small.CreateForm({"main", {800, 600}});
  ScreenshotViewers big(small, *owner, skin, *strip);
  TfrmScrinShot& v = big.Viewer(0);
  v.LoadPicture(ui::Picture(ui::Bitmap(1280, 720, ui::Rgb(1, 2, 3))));
  const ui::Size window = v.form().GetSurface().ClientSize();
  EXPECT_LE(window.width, 1024);
  EXPECT_LE(window.height, 700);
  const ui::Rect shown = Part(v, "imgScreen").BoundsRect();
  EXPECT_NEAR(double(shown.Width()) / shown.Height(), 1280.0 / 720.0, 0.01);
  EXPECT_TRUE(Part<ui::ImageControl>(v, "imgScreen").Stretch());
}

TEST_F(ViewersTest, FirstViewerOpensOnTheMainWindowAndFadesIn) {
  strip->SelectPicture(0);
  TfrmScrinShot& v = V(0);
  EXPECT_TRUE(v.Showing());
  EXPECT_EQ(v.Tag, 3);
  EXPECT_EQ(viewers->ScreenIndex(), 0);
  const ui::Rect m = main->ScreenBounds();
  const ui::Rect r = v.form().ScreenBounds();
  EXPECT_EQ(viewers->ShotCenter(), (ui::Point{(m.left + m.right) / 2, (m.top + m.bottom) / 2}));
  EXPECT_LE(std::abs((r.left + r.right) / 2 - viewers->ShotCenter().x), 1);
  EXPECT_LE(std::abs((r.top + r.bottom) / 2 - viewers->ShotCenter().y), 1);
  // 15, 30, ... 240, then 255 on the 17th tick; the 18th stops the timer.
  EXPECT_EQ(v.form().Alpha(), 0);
  Tick(16);
  EXPECT_EQ(v.form().Alpha(), 240);
  Tick();
  EXPECT_EQ(v.form().Alpha(), 255);
  EXPECT_TRUE(v.Fading());
  Tick();
  EXPECT_FALSE(v.Fading());
  EXPECT_TRUE(v.Showing());

  // The picture that is open already: nothing happens.
  strip->SelectPicture(0);
  EXPECT_FALSE(V(1).Showing());
  EXPECT_FALSE(v.Fading());
}

TEST_F(ViewersTest, SteppingCrossFadesIntoTheOtherViewer) {
  strip->SelectPicture(0);
  TfrmScrinShot& first = V(0);
  TfrmScrinShot& second = V(1);
  EXPECT_FALSE(Part(first, "prew").Visible()) << "the first picture has none before it";
  EXPECT_TRUE(Part(first, "next").Visible());
  // While the fade runs the keys do nothing.
  EXPECT_TRUE(first.FormKeyDown(TfrmScrinShot::kRightKey));
  EXPECT_FALSE(second.Showing());
  Tick(18);
  first.FormKeyDown(TfrmScrinShot::kLeftKey);
  EXPECT_FALSE(second.Showing()) << "nothing before the first picture";
  first.FormKeyDown(TfrmScrinShot::kRightKey);
  ASSERT_TRUE(second.Showing());
  EXPECT_EQ(second.Tag, 2);
  EXPECT_EQ(second.Index(), 1);
  EXPECT_EQ(viewers->ScreenIndex(), 1);
  EXPECT_EQ(Part(second, "imgScreen").Width(), 360);
  EXPECT_TRUE(first.Showing()) << "the old picture stays under the new one while it fades in";
  Tick(18);
  EXPECT_FALSE(first.Showing());
  EXPECT_EQ(second.form().Alpha(), 255);

  // A click on the right half steps on; on the last picture there is no next.
  ClickPicture(second, 300);
  ASSERT_TRUE(first.Showing());
  EXPECT_EQ(first.Tag, 1);
  EXPECT_EQ(first.Index(), 2);
  EXPECT_FALSE(Part(first, "next").Visible());
  EXPECT_TRUE(Part(first, "prew").Visible());
  Tick(18);
  EXPECT_FALSE(second.Showing());
  first.FormKeyDown(TfrmScrinShot::kRightKey);
  EXPECT_FALSE(second.Showing());
  // And back by the left half.
  ClickPicture(first, 10);
  EXPECT_TRUE(second.Showing());
  EXPECT_EQ(second.Index(), 1);
}

TEST_F(ViewersTest, ClosingFadesOutAndExitHidesAtOnce) {
  strip->SelectPicture(1);
  TfrmScrinShot& v = V(0);
  Tick(18);
  ui::testing::ClickNamed(v.form().GetSurface(), "btnExit");
  EXPECT_EQ(viewers->ScreenIndex(), -1);
  EXPECT_TRUE(v.FadingOut());
  Tick(18);
  EXPECT_FALSE(v.Showing());

  // Esc closes a viewer as its close button does.
  strip->SelectPicture(1);
  Tick(18);
  EXPECT_TRUE(v.form().KeyPressed(ui::kKeyEscape, 0));
  EXPECT_EQ(viewers->ScreenIndex(), -1);
  EXPECT_TRUE(v.FadingOut());
  Tick(16);
  EXPECT_TRUE(v.Showing());
  EXPECT_EQ(v.form().Alpha(), 15);
  Tick();
  EXPECT_EQ(v.form().Alpha(), 0);
  Tick();
  EXPECT_FALSE(v.Showing());
  EXPECT_FALSE(v.Fading());

  // The same picture opens again after a close.
  strip->SelectPicture(1);
  EXPECT_TRUE(v.Showing());
  viewers->HideAll();
  EXPECT_FALSE(V(0).Showing());
  EXPECT_FALSE(V(1).Showing());
}

TEST_F(ViewersTest, DraggingAViewerMovesTheCentreForTheNext) {
  strip->SelectPicture(0);
  TfrmScrinShot& v = V(0);
  Tick(18);
  ui::Rect pic = Part(v, "imgScreen").BoundsRect();
  ui::Point p{pic.left + 200, pic.top + 100};
  ui::Surface& s = v.form().GetSurface();
  s.MouseDown(ui::MouseButton::kLeft, p, ui::kLeftHeld);
  v.form().MoveTo({700, 400});  // the window system moves the window while the button is held
  s.MouseUp(ui::MouseButton::kLeft, p, 0);
  EXPECT_FALSE(V(1).Showing()) << "a drag is no step";
  const ui::Rect r = v.form().ScreenBounds();
  EXPECT_EQ(viewers->ShotCenter(), (ui::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  strip->SelectPicture(2);
  const ui::Rect next = V(1).form().ScreenBounds();
  EXPECT_LE(std::abs((next.left + next.right) / 2 - viewers->ShotCenter().x), 1);
}

}  // namespace
}  // namespace quillon
