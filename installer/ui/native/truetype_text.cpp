#include "installer/ui/native/truetype_text.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "installer/ui/text_layout.h"

namespace quillon::ui {
namespace {

char32_t Decode(std::string_view ch) {
  auto b = [&](std::size_t i) { return char32_t((unsigned char)ch[i]); };
  switch (ch.size()) {
    case 1: return b(0) < 0x80 ? b(0) : 0xFFFD;
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
  return 0xFFFD;
}

}  // namespace

struct TrueTypeText::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, gap = 0;

  float Scale(int size) { return stbtt_ScaleForMappingEmToPixels(&info, float(size)); }
};

TrueTypeText::TrueTypeText() = default;
TrueTypeText::~TrueTypeText() = default;

std::string TrueTypeText::DefaultFolder() {
#ifdef QUILLON_FONT_DIR
  return QUILLON_FONT_DIR;
#else
  return "/usr/share/fonts/truetype/dejavu";
#endif
}

Status TrueTypeText::Open(const std::string& folder, std::unique_ptr<TrueTypeText>* out) {
  std::unique_ptr<TrueTypeText> t(new TrueTypeText());
  auto load = [&](const std::string& name, std::unique_ptr<Face>* face) -> Status {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    if (!in) return Status::IOError("cannot open font " + folder + "/" + name);
    auto f = std::make_unique<Face>();
    f->bytes.assign(std::istreambuf_iterator<char>(in), {});
    int offset = stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->bytes.data(), offset))
      return Status::Corruption("damaged font " + name);
    stbtt_GetFontVMetrics(&f->info, &f->ascent, &f->descent, &f->gap);
    *face = std::move(f);
    return Status::Ok();
  };
  Status s = load("DejaVuSans.ttf", &t->regular_);
  if (s) s = load("DejaVuSans-Bold.ttf", &t->bold_);
  if (!s) return s;
  *out = std::move(t);
  return Status::Ok();
}

TrueTypeText::Face& TrueTypeText::FaceFor(const Font& font) { return font.bold ? *bold_ : *regular_; }

FontMetrics TrueTypeText::Metrics(const Font& font) {
  Face& f = FaceFor(font);
  float s = f.Scale(font.size);
  FontMetrics m;
  m.ascent = int(std::ceil(f.ascent * s));
  m.descent = int(std::ceil(-f.descent * s));
  m.line_height = m.ascent + m.descent;
  return m;
}

int TrueTypeText::Width(const Font& font, std::string_view text) {
  Face& f = FaceFor(font);
  float s = f.Scale(font.size);
  float x = 0;
  int prev = 0;
  for (std::string_view ch : Utf8Characters(text)) {
    int glyph = stbtt_FindGlyphIndex(&f.info, int(Decode(ch)));
    if (prev) x += s * float(stbtt_GetGlyphKernAdvance(&f.info, prev, glyph));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    x += s * float(advance);
    prev = glyph;
  }
  return int(std::ceil(x));
}

CoverageMask TrueTypeText::Render(const Font& font, std::string_view text) {
  Face& f = FaceFor(font);
  float s = f.Scale(font.size);
  FontMetrics m = Metrics(font);
  CoverageMask mask;
  mask.width = Width(font, text) + 2;
  mask.height = m.line_height;
  mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
  float x = 0;
  int prev = 0;
  std::vector<unsigned char> glyph_pixels;
  for (std::string_view ch : Utf8Characters(text)) {
    int glyph = stbtt_FindGlyphIndex(&f.info, int(Decode(ch)));
    if (prev) x += s * float(stbtt_GetGlyphKernAdvance(&f.info, prev, glyph));
    float shift = x - std::floor(x);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBoxSubpixel(&f.info, glyph, s, s, shift, 0, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph_pixels.assign(std::size_t(gw) * std::size_t(gh), 0);
      stbtt_MakeGlyphBitmapSubpixel(&f.info, glyph_pixels.data(), gw, gh, gw, s, s, shift, 0, glyph);
      int left = int(std::floor(x)) + x0;
      int top = m.ascent + y0;
      for (int gy = 0; gy < gh; ++gy) {
        int my = top + gy;
        if (my < 0 || my >= mask.height) continue;
        for (int gx = 0; gx < gw; ++gx) {
          int mx = left + gx;
          if (mx < 0 || mx >= mask.width) continue;
          unsigned char& c = mask.coverage[std::size_t(my) * std::size_t(mask.width) + std::size_t(mx)];
          c = (unsigned char)std::min(255, c + glyph_pixels[std::size_t(gy) * std::size_t(gw) + std::size_t(gx)]);
        }
      }
    }
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    x += s * float(advance);
    prev = glyph;
  }
  if (font.underline && m.ascent + 1 < mask.height)
    for (int ux = 0; ux < mask.width - 2; ++ux)
      mask.coverage[std::size_t(m.ascent + 1) * std::size_t(mask.width) + std::size_t(ux)] = 255;
  return mask;
}

}  // namespace quillon::ui
