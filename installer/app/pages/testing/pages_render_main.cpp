// Draws a sample page of the main window natively to a PNG, with a second PNG marking what a
// comparison with a capture of the Windows program must leave out (text, the native edit,
// wrapped text):  quillon-pages-render <welcome|progress|finish|failed> <page.png> <ignore.png>
#include <cstdio>
#include <memory>

#include "installer/app/pages/page_render.h"
#include "installer/app/pages/testing/sample_pages.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/native/truetype_text.h"
#include "installer/ui/testing/capture_check.h"

using namespace quillon;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <welcome|progress|finish|failed> <page.png> <ignore.png>\n", argv[0]);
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
  ui::fake::FakeWindowSystem windows(text.get());
  std::unique_ptr<ui::Form> form = windows.CreateForm({});
  MainPages pages(windows, *form, skin);
  if (!testing::ShowSamplePage(pages, argv[1])) {
    std::fprintf(stderr, "unknown page %s\n", argv[1]);
    return 2;
  }
  windows.timers().Advance(10000);
  if (!ui::testing::WriteDrawingForCapture(pages.surface(), testing::FontDependentAreas(pages),
                                           argv[2], argv[3])) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  return 0;
}
