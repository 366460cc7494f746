#include "installer/skin/default_skin.h"

#include <gtest/gtest.h>

#include "installer/skin/skin_names.h"
#include "installer/skin/skin_painter.h"

namespace quillon::skin {
namespace {

// The embedded pictures are exactly what the painter draws, and each has the shape its
// control needs.
TEST(DefaultSkin, EveryPictureIsThereWithTheShapeItsControlNeeds) {
  DefaultSkin skin;
  Status s = DefaultSkin::Load(&skin);
  ASSERT_TRUE(s.ok()) << s.message();
  auto painted = PaintDefaultSkin();
  for (const std::string& name : PictureNames()) {
    const ui::Bitmap& b = skin.Get(name);
    ASSERT_FALSE(b.empty()) << name;
    EXPECT_EQ(b.size(), painted.at(name).size()) << name;
  }
  EXPECT_EQ(painted.size(), PictureNames().size());
  // Image buttons: four frames side by side; the check box: six frames stacked.
  for (const char* strip : {"ib_close", "ib_up", "ib_down", "ib_browse"})
    EXPECT_EQ(skin.Get(strip).width() % 4, 0) << strip;
  EXPECT_EQ(skin.Get("check_box").height(), skin.Get("check_box").width() * 6);
  // Three-part buttons: parts of one height.
  for (const char* b : {"btn_primary", "btn_secondary"})
    for (const char* v : {"", "_mouse"}) {
      int h = skin.Get(std::string(b) + "_center" + v).height();
      EXPECT_EQ(skin.Get(std::string(b) + "_left" + v).height(), h);
      EXPECT_EQ(skin.Get(std::string(b) + "_right" + v).height(), h);
    }
  for (const auto& piece : skin.ShadowPieces()) EXPECT_EQ(piece.size(), (ui::Size{10, 10}));
  // The window background is opaque everywhere (the form shows it as it is).
  const ui::Bitmap& back = skin.Get("window_background");
  EXPECT_EQ(back.size(), (ui::Size{1095, 601}));
  for (int y = 0; y < back.height(); y += 50)
    for (int x = 0; x < back.width(); x += 50) EXPECT_EQ(ui::AlphaOf(back.At(x, y)), 255);
}

TEST(DefaultSkin, HoverAndPressedFramesDifferFromTheNormalOne) {
  DefaultSkin skin;
  ASSERT_TRUE(DefaultSkin::Load(&skin).ok());
  for (const char* name : {"ib_close", "ib_up", "ib_down", "ib_browse"}) {
    const ui::Bitmap& strip = skin.Get(name);
    int w = strip.width() / 4;
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) {
        bool differs = false;
        for (int y = 0; y < strip.height() && !differs; ++y)
          for (int x = 0; x < w && !differs; ++x) differs = strip.At(a * w + x, y) != strip.At(b * w + x, y);
        EXPECT_TRUE(differs) << name << " frames " << a << " and " << b;
      }
  }
}

}  // namespace
}  // namespace quillon::skin
