#pragma once
#include <cstdint>
#include <vector>

#include "installer/ui/bitmap.h"
#include "installer/ui/dpi_scale.h"

namespace quillon::ui {

// 8-bit coverage, as a text renderer hands out a run of text.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, row by row
};

// Drawing into a bitmap through an origin and a clip rectangle. Colours are straight alpha;
// every drawing operation composites "source over" unless it says it replaces.
//
// Coordinates are logical pixels; with a scale the target holds screen pixels and every
// rectangle is mapped onto them: fills cover the mapped rectangle, pictures are resampled with
// a filter to their mapped size (computed only where the clip lets them show, so a partial
// repaint gives the same pixels as a full one), and text is drawn by DrawTextLine at the
// scaled font size.
class Canvas {
 public:
  explicit Canvas(Bitmap& target, DpiScale scale = {});

  Bitmap& target() { return target_; }
  const DpiScale& Scale() const { return scale_; }
  Point origin() const { return origin_; }
  // The clip in local (logical) coordinates: every logical pixel it touches.
  Rect ClipRect() const { return scale_.Covering(clip_).Offset(-origin_.x, -origin_.y); }

  // Moves the origin by (dx, dy) and narrows the clip to `local` (given after the move).
  void Translate(int dx, int dy);
  void IntersectClip(const Rect& local);

  void Fill(const Rect& r, Color c);
  // Sets the pixels of `r` to `c` without compositing.
  void Replace(const Rect& r, Color c);
  void Frame(const Rect& r, Color c, int pen_width = 1);
  // A one-pixel outline with corners rounded by `radius` (logical pixels), smoothed; a radius
  // of 0 is Frame's square outline.
  void RoundFrame(const Rect& r, int radius, Color c);
  // A one-pixel outline of alternating dashes (the designer's outline of an empty control).
  void DashedFrame(const Rect& r, Color c);

  void Draw(const Bitmap& b, int x, int y, int alpha = 255);
  void DrawPart(const Bitmap& b, const Rect& part, int x, int y, int alpha = 255);
  // Copies pixels as they are (alpha included), without compositing.
  void Copy(const Bitmap& b, int x, int y);
  // Smooth (filtered) scaling of the whole bitmap or of a part into `dest`.
  void StretchDraw(const Bitmap& b, const Rect& dest, int alpha = 255);
  void StretchDrawPart(const Bitmap& b, const Rect& part, const Rect& dest, int alpha = 255);
  // A mask of logical pixels (resampled at a scale).
  void DrawMask(const CoverageMask& m, int x, int y, Color c);
  // A mask already made at the target's resolution (text rendered at the scaled size), its
  // top-left at the logical point (x, y).
  void DrawScreenMask(const CoverageMask& m, int x, int y, Color c);

  // Collects the target rectangle of every mask drawn (text), for comparisons that leave text
  // out; null stops collecting.
  void RecordMasksInto(std::vector<Rect>* areas) { mask_areas_ = areas; }

  // Saves and restores origin and clip.
  class Saved {
   public:
    explicit Saved(Canvas& c) : canvas_(c), origin_(c.origin_), clip_(c.clip_) {}
    ~Saved() {
      canvas_.origin_ = origin_;
      canvas_.clip_ = clip_;
    }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

   private:
    Canvas& canvas_;
    Point origin_;
    Rect clip_;
  };

 private:
  // The target pixels of `local`, inside the clip.
  Rect ToTarget(const Rect& local) const;
  // The target pixels of `local`, clip ignored.
  Rect Mapped(const Rect& local) const;
  // Target-pixel operations, top-left at target (tx, ty), clipped.
  void BlendAt(const Bitmap& b, const Rect& src, int tx, int ty, unsigned alpha);
  void CopyAt(const Bitmap& b, int tx, int ty);
  void MaskAt(const CoverageMask& m, int tx, int ty, Color c);
  // `src` of `b` resampled to the target rectangle `dest` (only its visible part).
  Bitmap ScaledVisible(const Bitmap& b, const Rect& src, const Rect& dest, Rect* visible) const;

  Bitmap& target_;
  DpiScale scale_;
  Point origin_;  // logical
  Rect clip_;     // target pixels
  std::vector<Rect>* mask_areas_ = nullptr;
};

// How round a picture's top-left corner is (pixels): estimated from where its opaque part
// begins along the corner's diagonal; 0 for a square corner or an empty picture.
int CornerRadiusOf(const Bitmap& picture);

// A bitmap scaled smoothly to width x height (a filtered resampling; shrinking averages).
Bitmap Resample(const Bitmap& source, int width, int height);
// The part `region` of the same scaling to full_width x full_height, computed alone.
Bitmap ResampleRegion(const Bitmap& source, int full_width, int full_height, const Rect& region);

}  // namespace quillon::ui
