/*
 * Splits UTF-8 text into characters and fits text to a width using a TextRenderer's measurements.
 * Utf8Characters underlies character counting, taking a prefix, trimming with an ellipsis and
 * breaking overlong words. WrapText cuts the input at line breaks into paragraphs, and
 * WrapParagraph fills lines greedily, measuring each candidate line before taking a word.
 */
#include "installer/ui/text_layout.h"

namespace quillon::ui {
namespace {

// Takes the length from the lead byte's high bits: 0xE2 (1110xxxx) gives 3. A continuation or
// invalid lead byte gives 1, so it counts as one character.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Appends this paragraph's lines to `out`, always at least one, so an empty paragraph gives one
// empty line. Runs of spaces between words collapse into one, because the index skips every space
// after a word.
void WrapParagraph(TextRenderer& text, const Font& font, std::string_view para, int width,
                   std::vector<std::string>* out) {
  std::string line;
  std::size_t i = 0;
  auto flush = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out->push_back(line);
    line.clear();
  };
  while (i < para.size()) {
    std::size_t word_end = para.find(' ', i);
    if (word_end == std::string_view::npos) word_end = para.size();
    std::string_view word = para.substr(i, word_end - i);
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    // An empty word occurs when the paragraph starts with a space; it is taken rather than treated
    // as too wide.
    if (text.Width(font, candidate) <= width || (line.empty() && word.empty())) {
      line = candidate;
    } else if (!line.empty()) {
      // The line is emitted without trailing spaces; `i` has not moved, so the same word is
      // measured again on the empty line.
      flush();
      continue;  // the word starts the next line
    } else {
      // A word wider than the line: as many characters as fit, at least one.
      std::string part;
      // Characters are added while they fit, and one character is always kept, even one wider than
      // the width. At width 40 with 10-pixel characters, "abcdefghij" gives "abcd" and "efgh", and
      // "ij" stays open.
      for (std::string_view ch : Utf8Characters(word)) {
        std::string next = part + std::string(ch);
        if (!part.empty() && text.Width(font, next) > width) {
          line = part;
          flush();
          part = std::string(ch);
        } else {
          part = next;
        }
      }
      // The last piece stays as the open line so a following word may still join it.
      line = part;
    }
    // Resumes after the word, past every space that follows it.
    i = word_end;
    while (i < para.size() && para[i] == ' ') ++i;
  }
  // Emits the final line, even when empty.
  flush();
}

}  // namespace

std::vector<std::string_view> Utf8Characters(std::string_view text) {
  std::vector<std::string_view> chars;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = SequenceLength((unsigned char)text[i]);
    bool valid = i + n <= text.size();
    // Each continuation byte must be 10xxxxxx. A sequence that is cut short or broken counts only
    // its lead byte, and the bytes after it are read again as new characters.
    for (std::size_t k = 1; valid && k < n; ++k) valid = ((unsigned char)text[i + k] & 0xC0) == 0x80;
    if (!valid) n = 1;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

std::size_t CharacterCount(std::string_view text) { return Utf8Characters(text).size(); }

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t bytes = 0;
  for (std::string_view ch : Utf8Characters(text)) {
    // The post-decrement stops after `count` characters; a count above the total returns the whole
    // text.
    if (count-- == 0) break;
    bytes += ch.size();
  }
  return text.substr(0, bytes);
}

std::string EndEllipsis(TextRenderer& text, const Font& font, std::string_view input, int width,
                        std::size_t keep, bool* shortened) {
  if (shortened != nullptr) *shortened = false;
  std::string shown(input);
  if (text.Width(font, shown) <= width) return shown;
  std::vector<std::string_view> chars = Utf8Characters(input);
  // Drops one character at a time, appending "..." to what is left. With 10-pixel characters and
  // width 50, "abcdef" goes through "abcde..." (80), "abcd..." (70) and "abc..." (60) to "ab..."
  // (50), which fits. The loop stops at `keep` characters even while still too wide.
  while (text.Width(font, shown) > width && chars.size() > keep) {
    chars.pop_back();
    shown.clear();
    for (std::string_view ch : chars) shown += ch;
    shown += "...";
    if (shortened != nullptr) *shortened = true;
  }
  return shown;
}

std::vector<std::string> WrapText(TextRenderer& text, const Font& font, std::string_view input,
                                  int width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t br = input.find_first_of("\r\n", start);
    // With no break found, the length is npos, and the rest of the input is taken.
    std::string_view para = input.substr(start, br == std::string_view::npos ? br : br - start);
    WrapParagraph(text, font, para, width, &lines);
    if (br == std::string_view::npos) break;
    // "\r\n" is one break, not two, so "a\r\nb" gives two lines with no empty one between; a break
    // at the very end adds an empty last paragraph.
    start = br + ((input[br] == '\r' && br + 1 < input.size() && input[br + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

}  // namespace quillon::ui
