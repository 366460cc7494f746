// Compares window pictures for the Wine checks (image_compare.h says how):
//   quillon-image-compare same <capture.png> <native.png> <ignore.png>
//     pixels outside the ignored (white) areas must agree; at least one pixel must be compared;
//   quillon-image-compare differ <a.png> <b.png> <x,y,w,h>
//     the area must have changed between the two pictures.
// Exit codes: 0 the check holds, 1 it does not, 2 usage or an unreadable picture.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installer/gallery/image_compare.h"
#include "installer/ui/picture.h"

using namespace quillon;

static bool Load(const char* path, ui::Bitmap* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", path);
    return false;
  }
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

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  ui::Bitmap a, b, ignore;
  gallery::Comparison result;
  if (mode == "same" && argc == 5) {
    if (!Load(argv[2], &a) || !Load(argv[3], &b) || !Load(argv[4], &ignore)) return 2;
    result = gallery::SameOutsideIgnored(a, b, ignore);
  } else if (mode == "differ" && argc == 5) {
    int x, y, w, h;
    char rest;
    if (std::sscanf(argv[4], "%d,%d,%d,%d%c", &x, &y, &w, &h, &rest) != 4) {
      std::fprintf(stderr, "not an area x,y,w,h: %s\n", argv[4]);
      return 2;
    }
    if (!Load(argv[2], &a) || !Load(argv[3], &b)) return 2;
    result = gallery::ChangedInArea(a, b, ui::Rect::FromSize(x, y, w, h));
  } else {
    std::fprintf(stderr, "usage: %s same <capture> <native> <ignore> | differ <a> <b> <x,y,w,h>\n",
                 argv[0]);
    return 2;
  }
  std::printf("%s\n", result.report.c_str());
  return result.passed ? 0 : 1;
}
