#pragma once
#include "installer/app/pages/main_pages.h"

namespace quillon::page_layout {

using ui::Rect;

// Where things sit. The strip takes the window's right part; everything else stays left of
// kNarrowWidth so the window can lose the strip without moving anything.
inline constexpr int kMargin = 24;
inline constexpr int kMainRight = MainPages::kNarrowWidth - kMargin;
inline constexpr Rect kModFrame{20, 8, 700, 56};
inline constexpr Rect kDescription{24, 84, 480, 262};
inline constexpr int kSliderWidth = 16;
inline constexpr Rect kAuthorFrame{512, 84, 787, 178};
inline constexpr Rect kModelFrame{512, 192, 787, 346};
inline constexpr int kWarningTop = 270;
inline constexpr int kLineTop = 352;
inline constexpr int kTypeTop = 366;
inline constexpr int kPathLabelTop = 402;
inline constexpr int kPathTop = 424;
inline constexpr int kPathWidth = 620;
inline constexpr int kButtonsTop = 546;
inline constexpr int kStripLeft = MainPages::kNarrowWidth + 16;
inline constexpr int kLogTop = 84;
inline constexpr int kProgressTop = 302;
inline constexpr int kStatusTop = 330;
inline constexpr int kInfoTop = 362;
inline constexpr int kLinksTop = 420;

}  // namespace quillon::page_layout
