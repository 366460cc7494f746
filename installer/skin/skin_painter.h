#pragma once
#include <map>
#include <string>

#include "installer/ui/bitmap.h"

namespace quillon::skin {

// The palette of the default skin: dark surfaces and one accent colour.
namespace palette {
inline constexpr ui::Color kBase = ui::Rgb(18, 21, 28);
inline constexpr ui::Color kPanel = ui::Rgb(29, 34, 44);
inline constexpr ui::Color kRaised = ui::Rgb(38, 45, 58);
inline constexpr ui::Color kBorder = ui::Rgb(58, 67, 84);
inline constexpr ui::Color kText = ui::Rgb(234, 238, 244);
inline constexpr ui::Color kMuted = ui::Rgb(150, 160, 178);
inline constexpr ui::Color kAccent = ui::Rgb(52, 148, 255);
inline constexpr ui::Color kAccentHover = ui::Rgb(92, 172, 255);
inline constexpr ui::Color kAccentPressed = ui::Rgb(32, 118, 222);
inline constexpr ui::Color kDisabled = ui::Rgb(72, 80, 96);
inline constexpr ui::Color kDisabledText = ui::Rgb(108, 116, 132);
inline constexpr ui::Color kDanger = ui::Rgb(232, 76, 82);
}  // namespace palette

// The colour the model picker's window is cut out by.
inline constexpr ui::Color kPickerKey = ui::Rgb(255, 0, 255);

// Draws every picture of the default skin (see skin_names.h).
std::map<std::string, ui::Bitmap> PaintDefaultSkin();

}  // namespace quillon::skin
