#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillon {

// UTF-8 <-> UTF-16 (invalid UTF-8 bytes become U+FFFD; unpaired surrogates likewise).
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
// Where a piece of UTF-8 `text` that starts at `from` and wants about `want` bytes may end: never
// inside a character's bytes, so pieces convert exactly as the whole would.
std::size_t Utf8PieceEnd(std::string_view text, std::size_t from, std::size_t want);

// Lower-cases letters the way Windows compares names: ASCII, Latin-1, Latin Extended-A, Greek
// and Cyrillic. Other characters are kept.
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Every occurrence of `from` (compared ignoring case) replaced by `to`.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view from, std::string_view to);
// Every occurrence of `from` (exact) replaced by `to`.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Text of a fixed-size NUL-padded field: up to the first NUL or the field's end.
std::string FixedFieldText(const std::uint8_t* field, std::size_t size);
// Writes `text` into a fixed-size field, NUL-padded; cut so that one NUL always remains and a
// multi-byte UTF-8 sequence is never split.
void WriteFixedField(std::uint8_t* field, std::size_t size, std::string_view text);

// Parses an unsigned decimal number that fills the whole text; false otherwise.
bool ParseUnsigned(std::string_view text, std::uint64_t* value);

}  // namespace quillon
