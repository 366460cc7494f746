#include "ship/screenshots.h"

#include <gtest/gtest.h>

#include <memory>

#include "vantor/settings.h"

namespace ship {
namespace {

constexpr std::uint32_t kSky = 0x6096D2FF;
constexpr std::uint32_t kGround = 0x5C6E40FF;

// The first row, down the picture's left edge, where the ground begins.
int HorizonRow(const gamesim::Picture& p) {
  for (int y = 0; y < p.height; ++y) {
    if (p.At(40, y) == kGround) return y;
  }
  return p.height;
}

TEST(ShipAssetsTest, DefaultConfigIsTheCameraDefaults) {
  const std::string file = DefaultConfigFile();
  auto read = std::make_unique<vantor::Settings>();
  ASSERT_TRUE(vantor::ParseSettings(file, read.get()));
  auto defaults = std::make_unique<vantor::Settings>();
  defaults->SetDefaults();
  EXPECT_EQ(file, vantor::SerializeSettings(*defaults));
}

TEST(ShipAssetsTest, FivePicturesShowTheViewsAndTheMenu) {
  const std::vector<Screenshot> shots = DrawScreenshots();
  ASSERT_EQ(shots.size(), 5u);
  for (const Screenshot& shot : shots) {
    EXPECT_EQ(shot.picture.rgba.size(), std::size_t(shot.picture.width) * shot.picture.height * 4);
  }
  const gamesim::Picture& view = shots[0].picture;
  const gamesim::Picture& up = shots[1].picture;
  // The first-person view: sky over ground, and the caption drawn in the lower left corner.
  EXPECT_EQ(view.At(900, 20), kSky);
  EXPECT_EQ(view.At(900, 760), kGround);
  int caption = 0;
  for (int y = 768 - 250; y < 768; y += 4) {
    for (int x = 0; x < 250; x += 4) caption += view.At(x, y) != kSky && view.At(x, y) != kGround;
  }
  EXPECT_GT(caption, 200);
  // Looking up moves the horizon down the screen.
  EXPECT_GT(HorizonRow(up), HorizonRow(view) + 50);

  // With the menu open, its window covers the view where it stands (x 600..1000 of 1024).
  for (int i = 2; i < 5; ++i) {
    const gamesim::Picture& p = shots[i].picture;
    const int x = p.width * 800 / 1024;
    int covered = 0;
    for (int y = p.height / 5; y < p.height * 3 / 5; y += 8) {
      covered += p.At(x, y) != kSky && p.At(x, y) != kGround;
    }
    EXPECT_GT(covered, p.height / 5 / 8) << shots[i].name;
  }
  EXPECT_EQ(shots[4].picture.width, 1280);
}

}  // namespace
}  // namespace ship
