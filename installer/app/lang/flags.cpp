/*
 * The language picker's flags are drawn pixel by pixel into a kFlagWidth by kFlagHeight bitmap.
 * Tricolours are split into three equal bands, and the English flag is built from each pixel's
 * distance to the diagonals and to the centre lines.
 */
#include "installer/app/lang/flags.h"

#include <cstdlib>

namespace quillon {
namespace {

using ui::Bitmap;
using ui::Color;
using ui::Rgb;

void Bands(Bitmap& flag, Color first, Color second, Color third, bool vertical) {
  for (int y = 0; y < flag.height(); ++y) {
    for (int x = 0; x < flag.width(); ++x) {
      // Integer division gives equal thirds: for a width of 26, x from 0 to 8 is band 0, 9 to 17
      // is band 1 and 18 to 25 is band 2.
      const int band = vertical ? x * 3 / flag.width() : y * 3 / flag.height();
      flag.Set(x, y, band == 0 ? first : band == 1 ? second : third);
    }
  }
}

// The union flag, simplified to its crosses at this size.
void UnionFlag(Bitmap& flag) {
  const Color blue = Rgb(1, 33, 105);
  const Color white = ui::kWhite;
  const Color red = Rgb(200, 16, 46);
  const int w = flag.width();
  const int h = flag.height();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distance from each diagonal, scaled to the flag's aspect.
      const int d1 = std::abs(x * h - y * w) / w;
      const int d2 = std::abs((w - 1 - x) * h - y * w) / w;
      // dx and dy are twice the distance to the centre column and row. With a width of 26, dx <= 7
      // covers x from 9 to 16.
      const int dx = std::abs(2 * x - (w - 1));
      const int dy = std::abs(2 * y - (h - 1));
      Color c = blue;
      // Each later test overwrites the earlier ones, so the red centre cross is drawn over its
      // white border, and both are drawn over the diagonals.
      if (d1 <= 2 || d2 <= 2) c = white;
      if (d1 == 0 || d2 == 0) c = red;
      if (dx <= 7 || dy <= 7) c = white;
      if (dx <= 3 || dy <= 3) c = red;
      flag.Set(x, y, c);
    }
  }
}

}  // namespace

Bitmap DrawFlag(WindowLanguage language) {
  Bitmap flag(kFlagWidth, kFlagHeight);
  switch (language) {
    case WindowLanguage::kRussian:
      Bands(flag, ui::kWhite, Rgb(0, 57, 166), Rgb(213, 43, 30), false);
      break;
    case WindowLanguage::kEnglish:
      UnionFlag(flag);
      break;
    case WindowLanguage::kGerman:
      Bands(flag, ui::kBlack, Rgb(221, 0, 0), Rgb(255, 206, 0), false);
      break;
    case WindowLanguage::kFrench:
      Bands(flag, Rgb(0, 85, 164), ui::kWhite, Rgb(239, 65, 53), true);
      break;
  }
  return flag;
}

}  // namespace quillon
