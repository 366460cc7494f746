/*
 * Draws into a premultiplied Bitmap in software. Canvas maps local rectangles through a
 * translation origin and a DpiScale into target pixels, clips them to clip_, and composites with
 * premultiplied source-over. A picture whose target size differs from its pixel size goes through
 * ResampleRegion, a separable triangle filter that computes only the visible part of the
 * destination. Coverage masks are blended as a colour's alpha, either directly in target pixels
 * or, under a non-identity scale, turned into a picture and scaled like one. When mask_areas_ is
 * set, it collects the target rectangles they touched.
 */
#include "installer/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace quillon::ui {
namespace {

// Scales all four premultiplied channels by a / 255 with rounding; at 255 the pixel is returned as
// it is.
inline std::uint32_t Fade(std::uint32_t p, unsigned a) {
  if (a == 255) return p;
  unsigned c0 = ((p & 255) * a + 127) / 255;
  unsigned c1 = (((p >> 8) & 255) * a + 127) / 255;
  unsigned c2 = (((p >> 16) & 255) * a + 127) / 255;
  unsigned c3 = ((p >> 24) * a + 127) / 255;
  return (c3 << 24) | (c2 << 16) | (c1 << 8) | c0;
}

// Premultiplied source over destination.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
  // Each channel is src + dst * (255 - sa) / 255. For example, red at alpha 128 (128
  // premultiplied) over opaque white gives 128 + 127 = 255 in both red and alpha.
  unsigned sa = src >> 24;
  if (sa == 255) return src;
  if (sa == 0) return dst;
  unsigned inv = 255 - sa;
  unsigned c0 = (src & 255) + ((dst & 255) * inv + 127) / 255;
  unsigned c1 = ((src >> 8) & 255) + (((dst >> 8) & 255) * inv + 127) / 255;
  unsigned c2 = ((src >> 16) & 255) + (((dst >> 16) & 255) * inv + 127) / 255;
  unsigned c3 = sa + ((dst >> 24) * inv + 127) / 255;
  // The min keeps sums from channels that exceed their alpha from spilling into the next byte.
  return (std::min(c3, 255u) << 24) | (std::min(c2, 255u) << 16) | (std::min(c1, 255u) << 8) |
         std::min(c0, 255u);
}

// The filter for one destination pixel: weights for consecutive source pixels starting at first,
// summing to 1.
struct Tap {
  int first = 0;
  std::vector<float> weights;
};

// Triangle filter whose support widens with the shrink factor, so shrinking averages every
// source pixel and enlarging interpolates linearly.
std::vector<Tap> Taps(int source, int dest, int first, int last) {
  // One Tap per destination index in [first, last), stored at d - first, so a region builds no
  // taps for pixels outside it.
  std::vector<Tap> taps(std::size_t(std::max(last - first, 0)));
  double scale = double(source) / dest;
  double radius = std::max(1.0, scale);
  for (int d = first; d < last; ++d) {
    // The destination pixel's centre in source coordinates. Shrinking 4 to 2 at d = 0 gives scale
    // 2, radius 2 and center 0.5. Sources 0..2 are weighted 0.75, 0.75 and 0.25, normalised to
    // about 0.43, 0.43 and 0.14.
    double center = (d + 0.5) * scale - 0.5;
    // floor + 1 and ceil - 1 leave out sources exactly radius away, whose weight would be 0.
    int lo = std::max(0, int(std::floor(center - radius)) + 1);
    int hi = std::min(source - 1, int(std::ceil(center + radius)) - 1);
    // When the clamped range is empty, the nearest source pixel in range is used alone.
    if (hi < lo) lo = hi = std::clamp(int(std::lround(center)), 0, source - 1);
    Tap& t = taps[std::size_t(d - first)];
    t.first = lo;
    double sum = 0;
    for (int s = lo; s <= hi; ++s) {
      double w = std::max(0.0, 1.0 - std::abs(s - center) / radius);
      t.weights.push_back(float(w));
      sum += w;
    }
    // If every weight is 0, the first source takes the whole weight, so the normalising never
    // divides by zero.
    if (sum <= 0) {
      t.weights.assign(t.weights.size(), 0.0f);
      t.weights[0] = 1.0f;
      sum = 1;
    }
    for (float& w : t.weights) w = float(w / sum);
  }
  return taps;
}

}  // namespace

Bitmap Resample(const Bitmap& src, int width, int height) {
  return ResampleRegion(src, width, height, {0, 0, width, height});
}

// region_in is in the coordinates of a full_width by full_height destination, and only its clipped
// part is produced.
Bitmap ResampleRegion(const Bitmap& src, int full_width, int full_height, const Rect& region_in) {
  Rect region = region_in.Intersect({0, 0, full_width, full_height});
  int width = region.Width(), height = region.Height();
  // An empty source gives a transparent bitmap of the region's size.
  if (width <= 0 || height <= 0 || src.empty()) return Bitmap(std::max(width, 0), std::max(height, 0));
  // At the source's own size this is a plain copy of the region, with no filtering.
  if (full_width == src.width() && full_height == src.height()) return src.Crop(region);
  std::vector<Tap> hx = Taps(src.width(), full_width, region.left, region.right);
  std::vector<Tap> vy = Taps(src.height(), full_height, region.top, region.bottom);
  // Only the source rows the region's taps reach take part.
  int row_first = vy.front().first;
  int row_last = vy.back().first + int(vy.back().weights.size());
  for (const Tap& t : vy) {
    row_first = std::min(row_first, t.first);
    row_last = std::max(row_last, t.first + int(t.weights.size()));
  }
  // Horizontal pass into floats, then vertical; premultiplied channels filter correctly.
  std::vector<float> mid(std::size_t(width) * std::size_t(row_last - row_first) * 4);
  for (int y = row_first; y < row_last; ++y) {
    const std::uint32_t* row = src.row(y);
    float* out = &mid[std::size_t(y - row_first) * std::size_t(width) * 4];
    for (int x = 0; x < width; ++x) {
      const Tap& t = hx[std::size_t(x)];
      float acc[4] = {0, 0, 0, 0};
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        std::uint32_t p = row[t.first + int(i)];
        float w = t.weights[i];
        acc[0] += w * float(p & 255);
        acc[1] += w * float((p >> 8) & 255);
        acc[2] += w * float((p >> 16) & 255);
        acc[3] += w * float(p >> 24);
      }
      std::copy(acc, acc + 4, out + std::size_t(x) * 4);
    }
  }
  Bitmap dst(width, height);
  for (int y = 0; y < height; ++y) {
    const Tap& t = vy[std::size_t(y)];
    std::uint32_t* out = dst.row(y);
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (std::size_t i = 0; i < t.weights.size(); ++i) {
        const float* p = &mid[(std::size_t(t.first + int(i) - row_first) * std::size_t(width) + std::size_t(x)) * 4];
        float w = t.weights[i];
        for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
      }
      unsigned ch[4];
      for (int c = 0; c < 4; ++c) ch[c] = unsigned(std::clamp(std::lround(acc[c]), 0l, 255l));
      // Rounding can leave a colour above alpha, so capping keeps the pixel a valid premultiplied
      // value.
      ch[0] = std::min(ch[0], ch[3]);
      ch[1] = std::min(ch[1], ch[3]);
      ch[2] = std::min(ch[2], ch[3]);
      out[x] = (ch[3] << 24) | (ch[2] << 16) | (ch[1] << 8) | ch[0];
    }
  }
  return dst;
}

// The clip starts as the whole target and origin_ at 0, 0.
Canvas::Canvas(Bitmap& target, DpiScale scale) : target_(target), scale_(scale), clip_(target.rect()) {}

// Offsets are logical and add up, and Mapped applies them before scaling.
void Canvas::Translate(int dx, int dy) {
  origin_.x += dx;
  origin_.y += dy;
}

// The clip only ever narrows and is kept in target pixels.
void Canvas::IntersectClip(const Rect& local) { clip_ = clip_.Intersect(Mapped(local)); }

Rect Canvas::Mapped(const Rect& local) const { return scale_.ToScreen(local.Offset(origin_.x, origin_.y)); }

Rect Canvas::ToTarget(const Rect& local) const { return Mapped(local).Intersect(clip_); }

void Canvas::Fill(const Rect& r, Color c) {
  Rect t = ToTarget(r);
  std::uint32_t p = Premultiply(c);
  for (int y = t.top; y < t.bottom; ++y) {
    std::uint32_t* row = target_.row(y);
    for (int x = t.left; x < t.right; ++x) row[x] = Over(p, row[x]);
  }
}

// Writes the colour without blending, alpha included, so a transparent colour clears the area.
void Canvas::Replace(const Rect& r, Color c) {
  Rect t = ToTarget(r);
  std::uint32_t p = Premultiply(c);
  for (int y = t.top; y < t.bottom; ++y) std::fill(target_.row(y) + t.left, target_.row(y) + t.right, p);
}

void Canvas::Frame(const Rect& r, Color c, int w) {
  if (r.Empty() || w <= 0) return;
  // The width is capped at half the box, rounded up: a 5 by 5 box framed 10 wide gets 3, and the
  // box ends up filled.
  w = std::min({w, (r.Width() + 1) / 2, (r.Height() + 1) / 2});
  Fill({r.left, r.top, r.right, r.top + w}, c);
  Fill({r.left, r.bottom - w, r.right, r.bottom}, c);
  Fill({r.left, r.top + w, r.left + w, r.bottom - w}, c);
  Fill({r.right - w, r.top + w, r.right, r.bottom - w}, c);
}

void Canvas::RoundFrame(const Rect& r, int radius, Color c) {
  // A radius of 0 or less draws the square Frame instead.
  if (radius <= 0) {
    Frame(r, c);
    return;
  }
  const Rect mapped = Mapped(r);
  const Rect t = mapped.Intersect(clip_);
  if (t.Empty() || r.Empty()) return;
  // A rounded box's signed distance (negative inside) in target pixels; the pen covers the
  // band from the edge one logical pixel inwards, each pixel by the part of it the band holds.
  const float unit = float(scale_.dpi) / float(DpiScale::kBase);
  const float pen = std::max(1.0f, unit);
  const float half_w = mapped.Width() / 2.0f, half_h = mapped.Height() / 2.0f;
  // The corner radius is capped at half the box, so opposite corners never overlap.
  const float round = std::min({radius * unit, half_w, half_h});
  const float cx = mapped.left + half_w, cy = mapped.top + half_h;
  const std::uint32_t p = Premultiply(c);
  for (int y = t.top; y < t.bottom; ++y) {
    std::uint32_t* row = target_.row(y);
    // Rounded-box distance: fold the point into one quadrant, measure from the inner box shrunk by
    // the radius, then subtract the radius.
    const float qy = std::abs(y + 0.5f - cy) - (half_h - round);
    for (int x = t.left; x < t.right; ++x) {
      const float qx = std::abs(x + 0.5f - cx) - (half_w - round);
      const float out = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      const float d = out + std::min(std::max(qx, qy), 0.0f) - round;
      // The first factor fades out beyond the edge and the second beyond the pen's inner side. A
      // pixel centred on the edge (d = 0) gets 0.5. With a pen of 1, d = -0.5 gets 1 and d = -1
      // gets 0.5.
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(d + pen + 0.5f, 0.0f, 1.0f);
      if (cover > 0) row[x] = Over(Fade(p, unsigned(cover * 255 + 0.5f)), row[x]);
    }
  }
}

int CornerRadiusOf(const Bitmap& picture) {
  // What the corner cuts off: the clear part of the corner's square, less the straight edges'
  // own clear strips (a smoothed edge may start inside the picture). A corner of radius r cuts
  // off r * r * (1 - pi / 4).
  const int n = std::min(picture.width(), picture.height() / 2);
  if (n <= 0) return 0;
  // How clear one pixel is, from 0 (opaque) to 1, read from its straight alpha.
  auto clear = [&](int x, int y) { return 1.0 - AlphaOf(picture.At(x, y)) / 255.0; };
  double square = 0, top = 0, left = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) square += clear(x, y);
  // top sums clearness down the square's last column, which is the depth of the clear strip above
  // the top edge; left does the same along the last row for the left edge.
  for (int i = 0; i < n; ++i) {
    top += clear(n - 1, i);
    left += clear(i, n - 1);
  }
  if (top >= n - 0.5 || left >= n - 0.5) return 0;  // nothing opaque to follow
  // This is the square's clear area, less both strips (n * top and n * left), plus their overlap,
  // which was taken away twice. With no strips and a radius-4 corner, cut is about 3.43, and
  // sqrt(3.43 / 0.2146) rounds to 4.
  const double cut = square - (top + left) * n + top * left;
  return cut <= 0 ? 0 : int(std::lround(std::sqrt(cut / (1 - std::acos(-1.0) / 4))));
}

void Canvas::DashedFrame(const Rect& r, Color c) {
  for (int x = r.left; x < r.right; ++x) {
    // Three pixels on and three off, counted from each side's start: offsets 0 to 2 are drawn and
    // 3 to 5 skipped.
    if (((x - r.left) / 3) % 2) continue;
    Fill({x, r.top, x + 1, r.top + 1}, c);
    Fill({x, r.bottom - 1, x + 1, r.bottom}, c);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    if (((y - r.top) / 3) % 2) continue;
    Fill({r.left, y, r.left + 1, y + 1}, c);
    Fill({r.right - 1, y, r.right, y + 1}, c);
  }
}

// tx and ty are in target pixels, and src must lie inside b, since only the target side is
// clipped.
void Canvas::BlendAt(const Bitmap& b, const Rect& src, int tx, int ty, unsigned a) {
  if (a == 0) return;
  Rect t = Rect::FromSize(tx, ty, src.Width(), src.Height()).Intersect(clip_);
  for (int y = t.top; y < t.bottom; ++y) {
    // The source row and column follow from how far the clipped target starts past tx and ty.
    const std::uint32_t* in = b.row(src.top + y - ty) + (src.left + t.left - tx);
    std::uint32_t* out = target_.row(y) + t.left;
    for (int i = 0; i < t.Width(); ++i) out[i] = Over(Fade(in[i], a), out[i]);
  }
}

// Copies b's pixels unblended, alpha included, with b's top-left at target tx, ty.
void Canvas::CopyAt(const Bitmap& b, int tx, int ty) {
  Rect t = Rect::FromSize(tx, ty, b.width(), b.height()).Intersect(clip_);
  for (int y = t.top; y < t.bottom; ++y) {
    const std::uint32_t* in = b.row(y - ty) + (t.left - tx);
    std::copy(in, in + t.Width(), target_.row(y) + t.left);
  }
}

void Canvas::MaskAt(const CoverageMask& m, int tx, int ty, Color c) {
  Rect t = Rect::FromSize(tx, ty, m.width, m.height).Intersect(clip_);
  // Records the clipped target area the mask covers when a list is attached.
  if (mask_areas_ != nullptr && !t.Empty()) mask_areas_->push_back(t);
  std::uint32_t p = Premultiply(c);
  for (int y = t.top; y < t.bottom; ++y) {
    const std::uint8_t* cov = &m.coverage[std::size_t(y - ty) * std::size_t(m.width) + std::size_t(t.left - tx)];
    std::uint32_t* out = target_.row(y) + t.left;
    // Each coverage byte serves as the colour's alpha, and zero bytes leave the target untouched.
    for (int i = 0; i < t.Width(); ++i)
      if (cov[i]) out[i] = Over(Fade(p, cov[i]), out[i]);
  }
}

Bitmap Canvas::ScaledVisible(const Bitmap& b, const Rect& src, const Rect& dest, Rect* visible) const {
  // Only the visible part of the destination is computed: a huge destination costs no more
  // than the clip, and any part comes out as it would in the whole.
  *visible = dest.Intersect(clip_).Offset(-dest.left, -dest.top);
  if (visible->Empty()) return {};
  // Crops only when a part is asked for, which spares copying the whole picture.
  return ResampleRegion(src == b.rect() ? b : b.Crop(src), dest.Width(), dest.Height(), *visible);
}

void Canvas::Draw(const Bitmap& b, int x, int y, int alpha) { DrawPart(b, b.rect(), x, y, alpha); }

void Canvas::DrawPart(const Bitmap& b, const Rect& part, int x, int y, int alpha) {
  Rect src = part.Intersect(b.rect());
  if (src.Empty()) return;
  // A part reaching outside b moves the drawing by what was cut: a part starting at -3 draws its
  // first real column 3 units to the right.
  x += src.left - part.left;
  y += src.top - part.top;
  StretchDrawPart(b, src, Rect::FromSize(x, y, src.Width(), src.Height()), alpha);
}

void Canvas::Copy(const Bitmap& b, int x, int y) {
  Rect dest = Mapped(Rect::FromSize(x, y, b.width(), b.height()));
  // A mapped size equal to the pixel size means no scaling is needed.
  if (dest.Width() == b.width() && dest.Height() == b.height()) {
    CopyAt(b, dest.left, dest.top);
    return;
  }
  Rect visible;
  Bitmap scaled = ScaledVisible(b, b.rect(), dest, &visible);
  // Only the visible piece is computed, so it is placed at its offset inside dest.
  CopyAt(scaled, dest.left + visible.left, dest.top + visible.top);
}

void Canvas::StretchDraw(const Bitmap& b, const Rect& dest, int alpha) {
  StretchDrawPart(b, b.rect(), dest, alpha);
}

void Canvas::StretchDrawPart(const Bitmap& b, const Rect& part, const Rect& dest_local, int alpha) {
  unsigned a = unsigned(std::clamp(alpha, 0, 255));
  Rect dest = Mapped(dest_local);
  if (a == 0 || dest.Empty() || dest.Intersect(clip_).Empty()) return;
  Rect src = part.Intersect(b.rect());
  if (src.Empty()) return;
  if (src.Width() == dest.Width() && src.Height() == dest.Height()) {
    // One source pixel per target pixel: no filtering.
    BlendAt(b, src, dest.left, dest.top, a);
    return;
  }
  Rect visible;
  Bitmap scaled = ScaledVisible(b, src, dest, &visible);
  BlendAt(scaled, scaled.rect(), dest.left + visible.left, dest.top + visible.top, a);
}

void Canvas::DrawMask(const CoverageMask& m, int x, int y, Color c) {
  // Unscaled, the mask goes straight to the target at local position plus origin.
  if (scale_.Identity()) {
    MaskAt(m, x + origin_.x, y + origin_.y, c);
    return;
  }
  // The coverage as a picture in the colour, scaled as pictures are.
  Bitmap picture(m.width, m.height);
  for (int row = 0; row < m.height; ++row)
    for (int col = 0; col < m.width; ++col) {
      std::uint8_t cov = m.coverage[std::size_t(row) * std::size_t(m.width) + std::size_t(col)];
      picture.row(row)[col] = Fade(Premultiply(c), cov);
    }
  // Recorded here because Draw blends a picture and never passes through MaskAt.
  if (mask_areas_ != nullptr) {
    Rect t = ToTarget(Rect::FromSize(x, y, m.width, m.height));
    if (!t.Empty()) mask_areas_->push_back(t);
  }
  Draw(picture, x, y);
}

void Canvas::DrawScreenMask(const CoverageMask& m, int x, int y, Color c) {
  // The mask is already at screen resolution, so only its position is scaled.
  MaskAt(m, scale_.ToScreen(x + origin_.x), scale_.ToScreen(y + origin_.y), c);
}

}  // namespace quillon::ui
