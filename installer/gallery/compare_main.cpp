// Compares window pictures for the gallery tests:
//   quillon-image-compare same <capture.png> <native.png> <ignore.png>
//     pixels outside the ignored (white) areas must agree within a small tolerance (at most 40
//     may differ: fewer than a small check box has);
//   quillon-image-compare differ <a.png> <b.png> <x,y,w,h>
//     the area must have changed between the two pictures.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "installer/ui/picture.h"

using namespace quillon;

static bool Load(const char* path, ui::Bitmap* out) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ui::Picture p;
  Status s = ui::Picture::Decode(bytes, &p);
  if (!s) {
    std::fprintf(stderr, "%s: %s\n", path, s.message().c_str());
    return false;
  }
  *out = p.bitmap();
  return true;
}

static bool Near(ui::Color a, ui::Color b, int tolerance) {
  return std::abs(ui::RedOf(a) - ui::RedOf(b)) <= tolerance && std::abs(ui::GreenOf(a) - ui::GreenOf(b)) <= tolerance &&
         std::abs(ui::BlueOf(a) - ui::BlueOf(b)) <= tolerance;
}

int main(int argc, char** argv) {
  const int tolerance = 10;
  std::string mode = argc > 1 ? argv[1] : "";
  ui::Bitmap a, b, ignore;
  if (mode == "same" && argc == 5) {
    if (!Load(argv[2], &a) || !Load(argv[3], &b) || !Load(argv[4], &ignore)) return 2;
    if (a.size() != b.size() || a.size() != ignore.size()) {
      std::printf("sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
      return 1;
    }
    long compared = 0, differing = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) {
        if (ui::RedOf(ignore.At(x, y)) > 127) continue;
        ++compared;
        if (!Near(a.At(x, y), b.At(x, y), tolerance)) {
          if (differing++ == 0) first_x = x, first_y = y;
        }
      }
    std::printf("%ld of %ld compared pixels differ", differing, compared);
    if (differing > 0) std::printf(" (first at %d,%d)", first_x, first_y);
    std::printf("\n");
    return differing <= 40 ? 0 : 1;
  }
  if (mode == "differ" && argc == 5) {
    int x0, y0, w, h;
    if (std::sscanf(argv[4], "%d,%d,%d,%d", &x0, &y0, &w, &h) != 4) return 2;
    if (!Load(argv[2], &a) || !Load(argv[3], &b)) return 2;
    long differing = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (!Near(a.At(x, y), b.At(x, y), tolerance)) ++differing;
    std::printf("%ld pixels of the area changed\n", differing);
    return differing >= 20 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: %s same <capture> <native> <ignore> | differ <a> <b> <x,y,w,h>\n", argv[0]);
  return 2;
}
