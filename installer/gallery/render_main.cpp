// Draws the gallery window natively, after an optional series of mouse events, to a PNG, with a
// second PNG marking what a comparison with a capture must leave out (text, the native edit,
// wrapped text areas):
//   quillon-gallery-render <window.png> <ignore.png> [move:x,y | down:x,y | up:x,y] ...
#include <cstdio>
#include <memory>
#include <string>

#include "installer/gallery/gallery.h"
#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/native/truetype_text.h"
#include "installer/ui/testing/capture_check.h"

using namespace quillon;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <window.png> <ignore.png> [move:x,y|down:x,y|up:x,y]...\n", argv[0]);
    return 2;
  }
  std::unique_ptr<ui::TrueTypeText> text;
  Status s = ui::TrueTypeText::Open(ui::TrueTypeText::DefaultFolder(), &text);
  skin::DefaultSkin skin;
  if (s) s = skin::DefaultSkin::Load(&skin);
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  ui::fake::ManualTimers timers;
  ui::Surface surface(text.get(), &timers);
  gallery::Gallery g;
  g.Build(surface, skin, true);
  for (int i = 3; i < argc; ++i) {
    std::string event = argv[i];
    int x = 0, y = 0;
    char kind[8] = {0};
    if (std::sscanf(event.c_str(), "%7[a-z]:%d,%d", kind, &x, &y) != 3) {
      std::fprintf(stderr, "bad event: %s\n", event.c_str());
      return 2;
    }
    std::string k = kind;
    if (k == "move") surface.MouseMove({x, y}, 0);
    else if (k == "down") surface.MouseDown(ui::MouseButton::kLeft, {x, y}, ui::kLeftHeld);
    else if (k == "up") surface.MouseUp(ui::MouseButton::kLeft, {x, y}, 0);
    else if (k == "drag") surface.MouseMove({x, y}, ui::kLeftHeld);
    else {
      std::fprintf(stderr, "bad event: %s\n", event.c_str());
      return 2;
    }
  }
  std::vector<ui::Rect> font_dependent = g.font_dependent_areas;
  font_dependent.push_back(g.edit_area.Inflate(2));
  if (!ui::testing::WriteDrawingForCapture(surface, font_dependent, argv[1], argv[2])) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  return 0;
}
