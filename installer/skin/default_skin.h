#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

#include "installer/ui/bitmap.h"
#include "installer/util/status.h"

namespace quillon::skin {

// The default skin's pictures: from the program's resources on Windows, from the folder the
// build wrote them to elsewhere (previews and tests).
class DefaultSkin {
 public:
  // Loads every picture; a missing or damaged one is an error naming it.
  static Status Load(DefaultSkin* out);
  // The picture of that name (an empty bitmap for an unknown name).
  const ui::Bitmap& Get(std::string_view name) const;
  std::array<ui::Bitmap, 16> ShadowPieces() const;

 private:
  std::map<std::string, ui::Bitmap, std::less<>> pictures_;
};

}  // namespace quillon::skin
