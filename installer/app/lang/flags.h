#pragma once
#include "installer/app/lang/window_texts.h"
#include "installer/ui/bitmap.h"

namespace quillon {

constexpr int kFlagWidth = 26;
constexpr int kFlagHeight = 24;

// The language picker's flag for a language, drawn here rather than shipped as pictures.
ui::Bitmap DrawFlag(WindowLanguage language);

}  // namespace quillon
