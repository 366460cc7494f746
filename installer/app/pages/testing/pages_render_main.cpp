// Draws a sample page of the main window natively to a PNG, with a second PNG marking what a
// comparison with a capture of the Windows program must leave out (text, the native edit,
// wrapped text):  quillon-pages-render <welcome|progress|finish|failed> <page.png> <ignore.png>
#include <cstdio>
#include <fstream>
#include <memory>

#include "installer/app/pages/page_render.h"
#include "installer/app/pages/testing/sample_pages.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/native/truetype_text.h"

using namespace quillon;

static bool WritePng(const std::string& path, const ui::Bitmap& b) {
  std::vector<std::uint8_t> png = ui::EncodePng(b);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  return !png.empty() && bool(out);
}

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
  std::vector<ui::Rect> text_areas;
  ui::Bitmap window = pages.surface().RenderAll(&text_areas);
  // Another system's fonts draw the same text wider or narrower, taller or shorter.
  ui::Bitmap ignore(window.width(), window.height(), ui::kBlack);
  ui::Canvas c(ignore);
  for (const ui::Rect& r : text_areas) {
    int grow = std::max(8, r.Width() * 35 / 100);
    c.Fill({r.left - grow, r.top - 6, r.right + grow, r.bottom + 6}, ui::kWhite);
  }
  for (const ui::Rect& r : testing::FontDependentAreas(pages)) c.Fill(r, ui::kWhite);
  if (!WritePng(argv[2], window) || !WritePng(argv[3], ignore)) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  return 0;
}
