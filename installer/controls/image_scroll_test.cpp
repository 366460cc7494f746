#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "installer/controls/image_scroll.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::Rig;

Picture Pic(int w, int h, Color c = Rgb(0, 0, 200)) { return Picture(Bitmap(w, h, c)); }

TEST(ImageScroll, PropertiesAreClamped) {
  TSPImageScroll s;
  struct Case {
    int set, cell;
  } cells[] = {{10, 32}, {31, 32}, {32, 32}, {150, 150}};
  for (const Case& c : cells) {
    s.SetMaxImageHeight(c.set);
    EXPECT_EQ(s.MaxImageHeight(), c.cell);
  }
  struct Speed {
    int set, speed;
  } speeds[] = {{0, 1}, {-3, 1}, {1, 1}, {500, 500}, {1000, 1000}, {5000, 1000}};
  for (const Speed& c : speeds) {
    s.SetScrollSpeed(c.set);
    EXPECT_EQ(s.ScrollSpeed(), c.speed);
  }
  s.SetShowGrid(true);
  s.SetGridLineWidth(9);
  EXPECT_EQ(s.GridLineWidth(), 4);
  EXPECT_TRUE(s.ShowGrid());
  s.SetGridLineWidth(0);
  EXPECT_FALSE(s.ShowGrid());
  s.SetMaxImageHeight(INT_MAX);
  EXPECT_EQ(s.MaxImageHeight(), TSPImageScroll::kMaxCell);
  const std::pair<int, int> spaces[] = {{-100, 0}, {6, 6}, {INT_MAX, TSPImageScroll::kMaxSpace}};
  for (const auto& [set, space] : spaces) {
    s.SetSpaceImages(set);
    EXPECT_EQ(s.SpaceImages(), space) << set;
  }
}

// Gaps and margins that leave the pictures no room still paint, and paint only once.
TEST(ImageScroll, GapsAndMarginsBeyondTheCellStillPaint) {
  const std::pair<int, int> cases[] = {{-100, 0}, {-132, 0}, {0, 50}, {0, 1000}, {4, -30}};
  for (const auto& [space, margin] : cases) {
    Rig rig;
    TSPImageScroll* strip = rig.surface.Add<TSPImageScroll>();
    strip->SetBounds(0, 0, 100, 310);
    strip->SetMaxImageHeight(100);
    strip->SetSpaceImages(space);
    strip->SetMargin(margin);
    strip->SetShowGrid(true);
    strip->AddPicture(Pic(100, 60));
    strip->AddPicture(Pic(60, 100));
    rig.surface.RenderAll();
    for (const TSPImageScroll::Item& item : strip->Items()) {
      EXPECT_LE(item.left, item.right) << space << " " << margin;
      EXPECT_LE(item.top, item.bottom) << space << " " << margin;
    }
  }
}

TEST(ImageScroll, CellGeometryScalesIntoTheSquare) {
  TSPImageScroll s;
  s.SetMaxImageHeight(100);
  s.SetMargin(10);
  s.SetSpaceImages(6);
  struct Case {
    int w, h, index;
    double l, t, r, b;
  } cases[] = {
      // Square: scaled by its width (80 px inside the margins), centred vertically.
      {200, 200, 0, 10, 10, 90, 90},
      // Landscape 160 x 90: scale 2 -> 80 x 45, top = trunc(50 - 22.5) = 27.
      {160, 90, 0, 10, 27, 90, 72},
      // The same in cell 2 (top 212).
      {160, 90, 2, 10, 239, 90, 284},
      // Portrait 90 x 160: scale 2, left = trunc(50 - 22.5) = 27, right = trunc(45 + 27).
      {90, 160, 1, 27, 116, 72, 196},
  };
  for (const Case& c : cases) {
    double l, t, r, b;
    s.CellRect(c.w, c.h, c.index, &l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, c.l) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(t, c.t);
    EXPECT_DOUBLE_EQ(r, c.r);
    EXPECT_DOUBLE_EQ(b, c.b);
  }
}

struct StripRig : Rig {
  TSPImageScroll* strip;
  explicit StripRig(int pictures) {
    strip = surface.Add<TSPImageScroll>();
    strip->SetMaxImageHeight(100);
    strip->SetSpaceImages(4);
    strip->SetBounds(0, 0, 100, 310);  // three cells visible
    strip->LockUpdate();
    for (int i = 0; i < pictures; ++i) strip->AddPicture(Pic(100, 100, Rgb(0, 0, 10 * (i + 1))));
    strip->UnlockUpdate();
  }
};

TEST(ImageScroll, ScrollAnimatesOneCellExactly) {
  StripRig rig(5);
  EXPECT_FALSE(rig.strip->FindNext());
  EXPECT_TRUE(rig.strip->FindFirst());
  rig.strip->SetScrollSpeed(10);
  rig.strip->Scroll(25);
  EXPECT_EQ(rig.strip->Position(), 1.0);
  rig.strip->Scroll(25);  // ignored while the animation runs
  rig.strip->Scroll(-25);
  EXPECT_EQ(rig.strip->Position(), 1.0);
  std::vector<double> tops;
  while (rig.strip->Scrolling()) {
    rig.timers.Advance(10);
    tops.push_back(rig.strip->Items()[1].top);
  }
  // 25 a tick; the fifth tick moves only the 4 pixels left of the 104-pixel cell.
  EXPECT_EQ(tops, (std::vector<double>{79, 54, 29, 4, 0}));
  EXPECT_TRUE(rig.strip->FindNext());
  EXPECT_EQ(rig.PixelAt(50, 50), Rgb(0, 0, 20));

  rig.strip->Scroll(25);
  while (rig.strip->Scrolling()) rig.timers.Advance(10);
  EXPECT_EQ(rig.strip->Position(), 2.0);
  EXPECT_FALSE(rig.strip->FindFirst());  // pictures 2, 3, 4 are showing
  rig.strip->Scroll(25);                 // the last picture is visible: nothing happens
  EXPECT_FALSE(rig.strip->Scrolling());
  EXPECT_EQ(rig.strip->Position(), 2.0);

  rig.strip->Scroll(-30);
  while (rig.strip->Scrolling()) rig.timers.Advance(10);
  EXPECT_EQ(rig.strip->Position(), 1.0);
  EXPECT_DOUBLE_EQ(rig.strip->Items()[1].top, 0);
  EXPECT_DOUBLE_EQ(rig.strip->Items()[0].top, -104);
}

TEST(ImageScroll, ClickNeedsPressAndReleaseOnOnePicture) {
  StripRig rig(3);
  std::vector<int> clicked;
  rig.strip->OnImageClick = [&](const Picture&, int index) { clicked.push_back(index); };
  rig.Click(50, 150);
  rig.Down(50, 20);
  rig.Up(50, 120);  // pressed on 0, released on 1
  rig.Click(50, 102);  // the gap between cells
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  EXPECT_EQ(rig.strip->ClickedIndex(), 1);
  rig.strip->SelectPicture(2);
  EXPECT_EQ(clicked.back(), 2);
  rig.strip->SelectPicture(7);
  EXPECT_EQ(clicked.size(), 2u);
}

TEST(ImageScroll, PaintsOnlyTheVisibleCellsAndNothingWhileLocked) {
  StripRig rig(5);
  rig.strip->SetHeight(250);  // two whole cells: pictures 0 and 1
  Bitmap shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(50, 50), Rgb(0, 0, 10));
  EXPECT_EQ(shot.At(50, 150), Rgb(0, 0, 20));
  EXPECT_EQ(shot.At(50, 230), kWhite);
  rig.strip->LockUpdate();
  EXPECT_EQ(rig.PixelAt(50, 50), kWhite);
  rig.strip->UnlockUpdate();
  rig.strip->SetShowGrid(true);
  rig.strip->SetGridLineWidth(2);
  shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(3, 230), rig.strip->GridColor);  // the third cell's frame, left edge at 2
  rig.strip->Clear();
  EXPECT_EQ(rig.strip->rImagesCount(), 0);
  EXPECT_EQ(rig.strip->fPicture(0), nullptr);
}

TEST(ImageScroll, ShadowPiecesSurroundThePicture) {
  StripRig rig(1);
  rig.strip->SetMargin(20);
  rig.strip->Clear();
  rig.strip->AddPicture(Pic(60, 60));
  std::array<Bitmap, 16> pieces;
  for (int i = 0; i < 16; ++i) pieces[std::size_t(i)] = Bitmap(8, 8, Rgb(100 + i, 0, 0));
  rig.strip->SetShadowPieces(pieces);
  rig.strip->SetDrawShadow(true);
  Bitmap shot = rig.surface.RenderAll();  // picture at 20..80
  EXPECT_EQ(shot.At(15, 15), Rgb(100, 0, 0));
  EXPECT_EQ(shot.At(50, 15), Rgb(102, 0, 0));
  EXPECT_EQ(shot.At(85, 85), Rgb(108, 0, 0));
  EXPECT_EQ(shot.At(15, 50), Rgb(114, 0, 0));
  EXPECT_EQ(shot.At(50, 50), Rgb(0, 0, 200));
}

}  // namespace
}  // namespace quillon::controls
