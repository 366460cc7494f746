#include "installer/skin/skin_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "installer/ui/canvas.h"

namespace quillon::skin {

using namespace ui;
using namespace palette;

namespace {

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Color(float, float)>;

// Signed distances (negative inside), in pixels.
float Box(float x, float y, float l, float t, float r, float b, float radius) {
  float cx = (l + r) / 2, cy = (t + b) / 2;
  float hx = (r - l) / 2 - radius, hy = (b - t) / 2 - radius;
  float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float half_width) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * h, py - dy * h) - half_width;
}

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [&](int x, int y) { return int(std::lround(x + (y - x) * t)); };
  return Argb(m(AlphaOf(a), AlphaOf(b)), m(RedOf(a), RedOf(b)), m(GreenOf(a), GreenOf(b)), m(BlueOf(a), BlueOf(b)));
}

// Fills the shape with antialiased edges (coverage from the distance at each pixel centre).
void Fill(Bitmap& b, const Sdf& sdf, const Paint& paint) {
  Canvas canvas(b);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      float coverage = std::clamp(0.5f - sdf(fx, fy), 0.0f, 1.0f);
      if (coverage <= 0) continue;
      Color c = paint(fx, fy);
      canvas.Fill({x, y, x + 1, y + 1}, WithAlpha(c, int(std::lround(AlphaOf(c) * coverage))));
    }
}
void Fill(Bitmap& b, const Sdf& sdf, Color c) {
  Fill(b, sdf, [c](float, float) { return c; });
}
// A ring `width` wide along the inside of the shape's edge.
void Stroke(Bitmap& b, const Sdf& sdf, float width, Color c) {
  Fill(b, [&](float x, float y) { return std::abs(sdf(x, y) + width / 2) - width / 2; }, c);
}

Paint Vertical(Color top, Color bottom, float h) {
  return [=](float, float y) { return Mix(top, bottom, y / h); };
}

// A three-part button: a rounded box cut into its left cap, a middle column and its right cap.
void Button(std::map<std::string, Bitmap>& out, const std::string& name, Color top, Color bottom, Color border,
            Color highlight) {
  const int cap = 12, mid = 4, h = 36, w = cap * 2 + mid;
  Bitmap b(w, h);
  auto shape = [=](float x, float y) { return Box(x, y, 0.5f, 0.5f, w - 0.5f, h - 0.5f, 8); };
  Fill(b, shape, Vertical(top, bottom, h));
  Stroke(b, shape, 1, border);
  // A faint light along the top edge inside.
  Fill(b, [=](float x, float y) { return std::max(Box(x, y, 2, 1.5f, w - 2, 2.5f, 0.5f), shape(x, y) + 1.5f); },
       highlight);
  out[name + "_left"] = b.Crop({0, 0, cap, h});
  out[name + "_center"] = b.Crop({cap, 0, cap + mid, h});
  out[name + "_right"] = b.Crop({cap + mid, 0, w, h});
}

// Four frames (normal, mouse over, pressed, disabled) of a 34 x 32 icon button.
Bitmap IconStrip(const std::function<void(Bitmap&, Color)>& glyph, Color hover_back, Color hover_glyph) {
  const int w = 34, h = 32;
  Bitmap strip(w * 4, h);
  struct Look {
    Color back, glyph;
  } looks[] = {
      {kTransparent, kMuted},
      {hover_back, hover_glyph},
      {Mix(hover_back, kBase, 0.35f), Mix(hover_glyph, kMuted, 0.3f)},
      {kTransparent, kDisabled},
  };
  for (int k = 0; k < 4; ++k) {
    Bitmap frame(w, h);
    if (AlphaOf(looks[k].back) > 0)
      Fill(frame, [=](float x, float y) { return Box(x, y, 1, 0, w - 1, h, 8); }, looks[k].back);
    glyph(frame, looks[k].glyph);
    Canvas(strip).Draw(frame, k * w, 0);
  }
  return strip;
}

void CloseGlyph(Bitmap& f, Color c) {
  Fill(f, [](float x, float y) {
    return std::min(Segment(x, y, 12, 11, 22, 21, 1.1f), Segment(x, y, 22, 11, 12, 21, 1.1f));
  }, c);
}

void ChevronGlyph(Bitmap& f, Color c, bool up) {
  float tip = up ? 12 : 20, base = up ? 20 : 12;
  Fill(f, [=](float x, float y) {
    return std::min(Segment(x, y, 11, base, 17, tip, 1.2f), Segment(x, y, 17, tip, 23, base, 1.2f));
  }, c);
}

void FolderGlyph(Bitmap& f, Color c) {
  Stroke(f, [](float x, float y) {
    return std::min(Box(x, y, 9, 11, 25, 23, 2), Box(x, y, 9, 9, 16, 13, 1.5f));
  }, 1.6f, c);
}

Bitmap CheckBoxStrip() {
  const int s = 20;
  Bitmap strip(s, s * 6);
  auto box = [](float x, float y) { return Box(x, y, 1.5f, 1.5f, 18.5f, 18.5f, 5); };
  auto tick = [](float x, float y) {
    return std::min(Segment(x, y, 5.5f, 10.5f, 8.5f, 13.5f, 1.2f), Segment(x, y, 8.5f, 13.5f, 14.5f, 6.5f, 1.2f));
  };
  struct Look {
    bool checked;
    Color fill, border, mark;
  } looks[] = {
      {false, kPanel, Rgb(96, 106, 126), kTransparent},
      {true, kAccent, kAccent, kWhite},
      {false, kRaised, kAccentHover, kTransparent},
      {true, kAccentHover, kAccentHover, kWhite},
      {false, kBase, kDisabled, kTransparent},
      {true, kDisabled, kDisabled, kMuted},
  };
  for (int k = 0; k < 6; ++k) {
    Bitmap f(s, s);
    Fill(f, box, looks[k].fill);
    Stroke(f, box, 1.4f, looks[k].border);
    if (looks[k].checked) Fill(f, tick, looks[k].mark);
    Canvas(strip).Draw(f, 0, k * s);
  }
  return strip;
}

// Flags, 24 x 16, with softly rounded corners.
Bitmap Flag(const Paint& paint) {
  Bitmap f(24, 16);
  Fill(f, [](float x, float y) { return Box(x, y, 0, 0, 24, 16, 2.5f); }, paint);
  return f;
}

Color Stripes3(float t, Color a, Color b, Color c) { return t < 1.0f / 3 ? a : t < 2.0f / 3 ? b : c; }

Bitmap UnionFlag() {
  const Color blue = Rgb(1, 33, 105), red = Rgb(200, 16, 46);
  Bitmap f(24, 16);
  auto clip = [](float x, float y) { return Box(x, y, 0, 0, 24, 16, 2.5f); };
  Fill(f, clip, blue);
  auto diag = [&](float w) {
    return [&, w](float x, float y) {
      return std::max(clip(x, y), std::min(Segment(x, y, -1, -1, 25, 17, w), Segment(x, y, -1, 17, 25, -1, w)));
    };
  };
  Fill(f, diag(2.0f), kWhite);
  Fill(f, diag(0.7f), red);
  auto cross = [&](float w) {
    return [&, w](float x, float y) {
      return std::max(clip(x, y), std::min(std::abs(x - 12) - w, std::abs(y - 8) - w));
    };
  };
  Fill(f, cross(2.6f), kWhite);
  Fill(f, cross(1.5f), red);
  return f;
}

// Soft shadow around a rectangle: alpha by the distance outside it.
float ShadowAlpha(float d) {
  float t = std::clamp(d / 10.0f, 0.0f, 1.0f);
  return 0.55f * (1 - t) * (1 - t);
}

// The sixteen shadow pieces, 10 x 10, clockwise from the top-left corner (see TSPImageScroll).
void ShadowPieces(std::map<std::string, Bitmap>& out) {
  const int c = 10;
  auto piece = [&](const std::function<float(float, float)>& distance) {
    Bitmap b(c, c);
    for (int y = 0; y < c; ++y)
      for (int x = 0; x < c; ++x)
        b.Set(x, y, Argb(int(std::lround(255 * ShadowAlpha(distance(x + 0.5f, y + 0.5f)))), 0, 0, 0));
    return b;
  };
  // Distances measured from the rectangle's edge; corners radial.
  Bitmap tl = piece([&](float x, float y) { return std::hypot(c - x, c - y); });
  Bitmap top = piece([&](float, float y) { return c - y; });
  Bitmap tr = piece([&](float x, float y) { return std::hypot(x, c - y); });
  Bitmap right = piece([&](float x, float) { return x; });
  Bitmap br = piece([&](float x, float y) { return std::hypot(x, y); });
  Bitmap bottom = piece([&](float, float y) { return y; });
  Bitmap bl = piece([&](float x, float y) { return std::hypot(c - x, y); });
  Bitmap left = piece([&](float x, float) { return c - x; });
  Bitmap pieces[16] = {tl, top, top, top, tr, right, right, right, br, bottom, bottom, bottom, bl, left, left, left};
  for (int i = 0; i < 16; ++i) out["PngImage_" + std::to_string(i + 1)] = pieces[i];
}

// The model picker's window, 809 x 743: a rounded panel with a header, the well the model
// pages sit in and a column for the close button and slider. Everything outside the panel is
// the window's key colour, and the edge is hard (no pixel blends into the key) so the cut-out
// leaves no pink fringe.
Bitmap PickerWindow() {
  const int w = 809, h = 743;
  const float panel_right = 656, panel_bottom = 743;
  Bitmap b(w, h);
  auto panel = [=](float x, float y) { return Box(x, y, 0, 0, panel_right, panel_bottom, 16); };
  Fill(b, panel, [=](float x, float y) {
    Color c = Mix(Rgb(24, 29, 38), kBase, y / h);
    float glow = std::exp(-(std::pow((x - 90.0f) / 300, 2.0f) + std::pow((y + 40.0f) / 160, 2.0f)));
    c = Mix(c, kAccent, 0.12f * glow);
    if (y < 100) c = Mix(c, Rgb(34, 40, 52), 0.5f);
    return c;
  });
  Fill(b, [=](float x, float y) { return std::max(panel(x, y), std::abs(y - 100.5f) - 0.5f); }, kBorder);
  // A grid of four tiles in the header: the window's sign.
  for (int k = 0; k < 4; ++k) {
    const float l = 28.0f + (k % 2) * 17, t = 34.0f + (k / 2) * 17;
    Fill(b, [=](float x, float y) { return Box(x, y, l, t, l + 13, t + 13, 3); },
         k == 0 ? kAccent : Mix(kAccent, kRaised, 0.55f));
  }
  auto well = [](float x, float y) { return Box(x, y, 16.5f, 138.5f, 585.5f, 726.5f, 10); };
  Fill(b, well, Rgb(21, 25, 33));
  Stroke(b, well, 1, kBorder);
  auto column = [](float x, float y) { return Box(x, y, 596.5f, 150.5f, 651.5f, 730.5f, 10); };
  Fill(b, column, kPanel);
  Stroke(b, column, 1, kBorder);
  Stroke(b, panel, 1.2f, kBorder);
  // The hard edge: covered pixels become opaque, the rest the key colour.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = b.At(x, y);
      b.Set(x, y, AlphaOf(c) >= 128 ? WithAlpha(c, 255) : kPickerKey);
    }
  return b;
}

// The message icons, 32 x 32: a warning triangle and an error disc, each with its mark.
Bitmap WarningIcon() {
  Bitmap b(32, 32);
  auto triangle = [](float x, float y) {
    const float edge = std::min(Segment(x, y, 16, 4, 3.5f, 27, 0), std::min(Segment(x, y, 3.5f, 27, 28.5f, 27, 0),
                                                                             Segment(x, y, 28.5f, 27, 16, 4, 0)));
    // Inside: below both slanted edges and above the base.
    const bool inside = y <= 27 && std::abs(x - 16) <= (y - 4) * 12.5f / 23;
    return (inside ? -edge : edge) - 2.2f;
  };
  Fill(b, triangle, Rgb(244, 184, 46));
  Fill(b, [](float x, float y) { return std::min(Segment(x, y, 16, 11.5f, 16, 19, 1.6f), Box(x, y, 14.4f, 21.6f, 17.6f, 24.8f, 1.6f)); },
       Rgb(33, 28, 18));
  return b;
}

Bitmap ErrorIcon() {
  Bitmap b(32, 32);
  Fill(b, [](float x, float y) { return std::hypot(x - 16, y - 16) - 14; }, kDanger);
  Fill(b, [](float x, float y) {
    return std::min(Segment(x, y, 11, 11, 21, 21, 1.6f), Segment(x, y, 21, 11, 11, 21, 1.6f));
  }, kWhite);
  return b;
}

}  // namespace

std::map<std::string, Bitmap> PaintDefaultSkin() {
  std::map<std::string, Bitmap> out;

  // The window: a deep gradient, a header band, a hairline frame and a faint accent glow.
  {
    const int w = 1095, h = 601;
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color c = Mix(Rgb(24, 29, 38), kBase, float(y) / h);
        float glow = std::exp(-(std::pow((x - 140.0f) / 420, 2.0f) + std::pow((y + 60.0f) / 260, 2.0f)));
        c = Mix(c, kAccent, 0.10f * glow);
        if (y < 64) c = Mix(c, Rgb(34, 40, 52), 0.55f);
        if (y == 64) c = kBorder;
        b.Set(x, y, c);
      }
    Canvas(b).Frame({0, 0, w, h}, kBorder);
    out["window_background"] = std::move(b);
  }

  Button(out, "btn_primary", Rgb(72, 162, 255), kAccent, kAccentPressed, WithAlpha(kWhite, 70));
  Button(out, "btn_primary_mouse_tmp", Rgb(112, 186, 255), kAccentHover, kAccent, WithAlpha(kWhite, 90));
  Button(out, "btn_secondary", kRaised, Rgb(33, 39, 51), kBorder, WithAlpha(kWhite, 20));
  Button(out, "btn_secondary_mouse_tmp", Rgb(50, 59, 76), Rgb(42, 50, 64), kAccent, WithAlpha(kWhite, 30));
  // Disabled: flat, sunk into the panel, no light along the edge.
  for (const char* base : {"btn_primary", "btn_secondary"})
    Button(out, std::string(base) + "_disable_tmp", kPanel, kPanel, kDisabled, kTransparent);
  for (const char* base : {"btn_primary", "btn_secondary"})
    for (const char* look : {"_mouse", "_disable"})
      for (const char* part : {"_left", "_center", "_right"}) {
        std::string tmp = std::string(base) + look + "_tmp" + part;
        out[std::string(base) + part + look] = out[tmp];
        out.erase(tmp);
      }

  out["ib_close"] = IconStrip(CloseGlyph, WithAlpha(kDanger, 200), kWhite);
  out["ib_up"] = IconStrip([](Bitmap& f, Color c) { ChevronGlyph(f, c, true); }, kRaised, kAccentHover);
  out["ib_down"] = IconStrip([](Bitmap& f, Color c) { ChevronGlyph(f, c, false); }, kRaised, kAccentHover);
  out["ib_browse"] = IconStrip(FolderGlyph, kRaised, kAccentHover);
  out["check_box"] = CheckBoxStrip();

  {
    Bitmap track(6, 40);
    Fill(track, [](float x, float y) { return Box(x, y, 0, 0, 6, 40, 3); }, kRaised);
    out["slider_track"] = std::move(track);
    Bitmap thumb(6, 28);
    Fill(thumb, [](float x, float y) { return Box(x, y, 0, 0, 6, 28, 3); }, kAccent);
    out["slider_thumb"] = std::move(thumb);
  }

  {
    Bitmap back(560, 16);
    auto shape = [](float x, float y) { return Box(x, y, 0.5f, 0.5f, 559.5f, 15.5f, 7.5f); };
    Fill(back, shape, kPanel);
    Stroke(back, shape, 1, kBorder);
    out["progress_background"] = std::move(back);
    Bitmap fill(8, 8);
    Fill(fill, [](float x, float y) { return Box(x, y, -1, 0, 9, 8, 0); }, Vertical(kAccentHover, kAccent, 8));
    out["progress_fill"] = std::move(fill);
    Bitmap decor(8, 8);
    Fill(decor, [](float x, float y) { return Box(x, y, -8, 0, 8, 8, 4); }, Vertical(kAccentHover, kAccent, 8));
    out["progress_decor"] = std::move(decor);
  }

  {
    auto tab = [](Color fill, Color line) {
      Bitmap t(80, 28);
      Fill(t, [](float x, float y) { return Box(x, y, 0, 0, 80, 34, 7); }, fill);
      if (AlphaOf(line) > 0) Fill(t, [](float x, float y) { return Box(x, y, 10, 25, 70, 28, 1.5f); }, line);
      return t;
    };
    out["tab"] = tab(Rgb(32, 38, 49), kTransparent);
    out["tab_mouse"] = tab(Rgb(44, 52, 66), kTransparent);
    out["tab_active"] = tab(kRaised, kAccent);
  }

  {
    auto panel = [](Color fill, Color border) {
      Bitmap p(128, 96);
      auto shape = [](float x, float y) { return Box(x, y, 0.5f, 0.5f, 127.5f, 95.5f, 8); };
      Fill(p, shape, fill);
      Stroke(p, shape, 1, border);
      return p;
    };
    out["picture_back"] = panel(kPanel, kBorder);
    out["picture_back_disable"] = panel(Rgb(52, 34, 40), Rgb(120, 56, 64));
    Bitmap label(128, 96);
    Fill(label, [](float x, float y) { return Box(x, y, 0, 0, 128, 96, 8); }, Argb(130, 8, 10, 14));
    out["picture_label"] = std::move(label);
  }

  out["flag_ru"] = Flag([](float, float y) { return Stripes3(y / 16, kWhite, Rgb(0, 57, 166), Rgb(213, 43, 30)); });
  out["flag_de"] = Flag([](float, float y) { return Stripes3(y / 16, Rgb(12, 12, 12), Rgb(221, 0, 0), Rgb(255, 206, 0)); });
  out["flag_fr"] = Flag([](float x, float) { return Stripes3(x / 24, Rgb(0, 35, 149), kWhite, Rgb(237, 41, 57)); });
  out["flag_en"] = UnionFlag();

  {
    const Color well = Rgb(13, 16, 22);
    Bitmap field(420, 32);
    auto shape = [](float x, float y) { return Box(x, y, 0.5f, 0.5f, 419.5f, 31.5f, 7); };
    Fill(field, shape, well);
    Stroke(field, shape, 1, kBorder);
    out["path_edit_background"] = std::move(field);
    out["path_edit_inner"] = Bitmap(8, 8, well);
  }

  {
    auto chevron = [](bool left, Color c) {
      Bitmap b(16, 24);
      float tip = left ? 5 : 11, base = left ? 11 : 5;
      Fill(b, [=](float x, float y) {
        return std::min(Segment(x, y, base, 6, tip, 12, 1.3f), Segment(x, y, tip, 12, base, 18, 1.3f));
      }, c);
      return b;
    };
    out["lb_left"] = chevron(true, kMuted);
    out["lb_right"] = chevron(false, kMuted);
    out["lb_left_mouse"] = chevron(true, kAccentHover);
    out["lb_right_mouse"] = chevron(false, kAccentHover);
  }

  {
    Bitmap line(600, 1);
    for (int x = 0; x < 600; ++x) {
      float t = 1 - std::abs(x - 300.0f) / 300;
      line.Set(x, 0, WithAlpha(kBorder, int(255 * std::sqrt(t))));
    }
    out["separator"] = std::move(line);
  }

  {
    // The two-position switch: a dark track with rounded ends; the chosen half is an accent
    // block, the halves parted by a thin divider.
    const int h = 28;
    auto part = [&](int w, const Sdf& sdf, Color c) {
      Bitmap b(w, h);
      Fill(b, sdf, c);
      return b;
    };
    out["cs_outer_left"] = part(8, [](float x, float y) { return Box(x, y, 0, 0, 20, 28, 8); }, kRaised);
    out["cs_outer_right"] = part(8, [](float x, float y) { return Box(x, y, -12, 0, 8, 28, 8); }, kRaised);
    out["cs_center_on"] = part(4, [](float x, float y) { return Box(x, y, -1, 3, 5, 25, 0); }, kAccent);
    Bitmap on = out["cs_center_on"];
    Bitmap track(4, h, kRaised);
    Canvas(track).Draw(on, 0, 0);
    out["cs_center_on"] = track;
    out["cs_center_off"] = Bitmap(4, h, kRaised);
    out["cs_center_off_mouse"] = Bitmap(4, h, Rgb(50, 59, 76));
    out["cs_inner_on"] = out["cs_center_on"];
    Bitmap divider(2, h, kRaised);
    Fill(divider, [](float x, float y) { return Box(x, y, 0.5f, 7, 1.5f, 21, 0); }, kBorder);
    out["cs_inner_off"] = divider;
    Bitmap divider_mouse(2, h, Rgb(50, 59, 76));
    Fill(divider_mouse, [](float x, float y) { return Box(x, y, 0.5f, 7, 1.5f, 21, 0); }, kBorder);
    out["cs_inner_off_mouse"] = divider_mouse;
  }

  out["rpm_window"] = PickerWindow();
  out["icon_warning"] = WarningIcon();
  out["icon_error"] = ErrorIcon();
  ShadowPieces(out);
  return out;
}

}  // namespace quillon::skin
