#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "installer/ui/text.h"

namespace quillon::ui {

// The characters (code points) of UTF-8 text, each as its bytes; bytes that are not valid
// UTF-8 count as one character each.
std::vector<std::string_view> Utf8Characters(std::string_view text);
std::size_t CharacterCount(std::string_view text);
// The first `count` characters.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// `input` as it fits `width`: whole when it fits, else its first characters and "...", as many
// as fit but never fewer than `keep` (so what comes back may still be wider). `shortened`, when
// given, says whether anything was cut.
std::string EndEllipsis(TextRenderer& text, const Font& font, std::string_view input, int width,
                        std::size_t keep = 0, bool* shortened = nullptr);

// Text broken into lines no wider than `width`: at line breaks ("\r\n", "\n", "\r"), then
// between words; a word wider than the line is broken between characters. Every line keeps
// at least one character, so a narrow width cannot loop.
std::vector<std::string> WrapText(TextRenderer& text, const Font& font, std::string_view input,
                                  int width);

}  // namespace quillon::ui
