#pragma once
#include <functional>
#include <string>

#include "installer/ui/bitmap.h"
#include "installer/ui/geometry.h"
#include "installer/ui/picture.h"
#include "installer/ui/published.h"
#include "installer/util/status.h"

namespace quillon {

// Copies a rectangle of the atlas, colour and alpha, into a new picture. A rectangle that is
// empty or not wholly inside the atlas is refused and the picture left unchanged.
Status CutPNG(const ui::Bitmap& atlas, ui::Picture* picture, const ui::Rect& rectangle);

// Applies a skin document: a JSON object whose top-level names are the application's
// components, and below them owned components, object properties, plain properties and, inside
// a picture property, the rectangle of the atlas to cut into it.
class SkinDocument {
 public:
  // The application's component of a top-level name; null for none.
  using ComponentFinder = std::function<ui::Published*(const std::string& name)>;

  SkinDocument(ComponentFinder find, const ui::Bitmap& atlas, std::function<void()> on_skin_error)
      : find_(std::move(find)), atlas_(atlas), on_skin_error_(std::move(on_skin_error)) {}

  // Deepest nesting of levels a document may have (components, objects and properties nest
  // a few levels; a picture's rectangle is the deepest).
  static constexpr int kMaxDepth = 32;

  // Applies `text` in document order, all or nothing: the whole document is checked first, and
  // a document that is no JSON object, nests deeper than kMaxDepth, or has a value that does
  // not convert or that its property refuses (out of range, a rectangle outside the atlas)
  // changes nothing and returns the first error. Levels that are no object are skipped.
  Status Apply(const std::string& text);

 private:
  struct Level;
  struct Collector {
    int left = 0, top = 0, width = 0, height = 0;
    bool seen[4] = {false, false, false, false};
    void Clear() { *this = Collector(); }
  };

  template <typename Json>
  Status ReadTree(const Json& level, const Level& here, int depth);
  Status ApplyPair(const Level& here, const std::string& name, const std::string& text);
  Status ApplyToPicture(const Level& here, const std::string& name, const std::string& text);

  ComponentFinder find_;
  const ui::Bitmap& atlas_;
  std::function<void()> on_skin_error_;
  Collector collector_;
  bool checking_ = false;  // the checking pass: nothing is set
};

}  // namespace quillon
