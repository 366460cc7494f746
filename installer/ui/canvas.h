#pragma once
#include <cstdint>
#include <vector>

#include "installer/ui/bitmap.h"

namespace quillon::ui {

// 8-bit coverage, as a text renderer hands out a run of text.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, row by row
};

// Drawing into a bitmap through an origin and a clip rectangle. Colours are straight alpha;
// every drawing operation composites "source over" unless it says it replaces.
class Canvas {
 public:
  explicit Canvas(Bitmap& target);

  Bitmap& target() { return target_; }
  Point origin() const { return origin_; }
  // The clip in local coordinates.
  Rect ClipRect() const { return clip_.Offset(-origin_.x, -origin_.y); }

  // Moves the origin by (dx, dy) and narrows the clip to `local` (given after the move).
  void Translate(int dx, int dy);
  void IntersectClip(const Rect& local);

  void Fill(const Rect& r, Color c);
  // Sets the pixels of `r` to `c` without compositing.
  void Replace(const Rect& r, Color c);
  void Frame(const Rect& r, Color c, int pen_width = 1);
  // A one-pixel outline of alternating dashes (the designer's outline of an empty control).
  void DashedFrame(const Rect& r, Color c);

  void Draw(const Bitmap& b, int x, int y, int alpha = 255);
  void DrawPart(const Bitmap& b, const Rect& part, int x, int y, int alpha = 255);
  // Copies pixels as they are (alpha included), without compositing.
  void Copy(const Bitmap& b, int x, int y);
  // Smooth (filtered) scaling of the whole bitmap or of a part into `dest`.
  void StretchDraw(const Bitmap& b, const Rect& dest, int alpha = 255);
  void StretchDrawPart(const Bitmap& b, const Rect& part, const Rect& dest, int alpha = 255);
  void DrawMask(const CoverageMask& m, int x, int y, Color c);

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
  // Visits the target pixels of `local` inside the clip: fn(target_x, target_y, local_x, local_y)
  // row by row, as spans.
  Rect ToTarget(const Rect& local) const;

  Bitmap& target_;
  Point origin_;
  Rect clip_;
  std::vector<Rect>* mask_areas_ = nullptr;
};

// A bitmap scaled smoothly to width x height (a filtered resampling; shrinking averages).
Bitmap Resample(const Bitmap& source, int width, int height);
// The part `region` of the same scaling to full_width x full_height, computed alone.
Bitmap ResampleRegion(const Bitmap& source, int full_width, int full_height, const Rect& region);

}  // namespace quillon::ui
