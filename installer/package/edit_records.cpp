#include "installer/package/edit_records.h"

#include <cstring>

#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using edit_format::kFolderSize;
using edit_format::kTextSize;

// N5 field offsets.
constexpr std::size_t kSearchTypeAt = 0;
constexpr std::size_t kReplaceTypeAt = 4;
constexpr std::size_t kPathAt = 8;
constexpr std::size_t kSearchAt = 1032;
constexpr std::size_t kReplacementAt = 2056;
constexpr std::size_t kInsertingAt = 3080;
constexpr std::size_t kFolderAt = 3081;

// N6 field offsets.
constexpr std::size_t kSettingsPathAt = 0;
constexpr std::size_t kKeyIndexAt = 1024;
constexpr std::size_t kKeyAt = 1025;
constexpr std::size_t kValuesAt = 2049;

// N7 field offsets.
constexpr std::size_t kModelAt = 0;
constexpr std::size_t kModIdAt = 4;
constexpr std::size_t kNameAt = 8;

}  // namespace

ReplaceStringEntry ReplaceStringEntry::Parse(const std::uint8_t* b) {
  ReplaceStringEntry e;
  e.search_type = LoadU32(b + kSearchTypeAt);
  e.replace_type = LoadU32(b + kReplaceTypeAt);
  e.path = FixedFieldText(b + kPathAt, kTextSize);
  e.search = FixedFieldText(b + kSearchAt, kTextSize);
  e.replacement = FixedFieldText(b + kReplacementAt, kTextSize);
  e.inserting = b[kInsertingAt] != 0;
  e.folder = FixedFieldText(b + kFolderAt, kFolderSize);
  return e;
}

void ReplaceStringEntry::Write(std::uint8_t* b) const {
  std::memset(b, 0, kSize);
  StoreU32(b + kSearchTypeAt, search_type);
  StoreU32(b + kReplaceTypeAt, replace_type);
  WriteFixedField(b + kPathAt, kTextSize, path);
  WriteFixedField(b + kSearchAt, kTextSize, search);
  WriteFixedField(b + kReplacementAt, kTextSize, replacement);
  b[kInsertingAt] = inserting ? 1 : 0;
  WriteFixedField(b + kFolderAt, kFolderSize, folder);
}

SettingsEntry SettingsEntry::Parse(const std::uint8_t* b) {
  SettingsEntry e;
  e.path = FixedFieldText(b + kSettingsPathAt, kTextSize);
  e.key_index = b[kKeyIndexAt];
  e.key = FixedFieldText(b + kKeyAt, kTextSize);
  e.values = FixedFieldText(b + kValuesAt, kTextSize);
  return e;
}

void SettingsEntry::Write(std::uint8_t* b) const {
  std::memset(b, 0, kSize);
  WriteFixedField(b + kSettingsPathAt, kTextSize, path);
  b[kKeyIndexAt] = key_index;
  WriteFixedField(b + kKeyAt, kTextSize, key);
  WriteFixedField(b + kValuesAt, kTextSize, values);
}

RegistryEntry RegistryEntry::Parse(const std::uint8_t* b) {
  RegistryEntry e;
  e.model = LoadU32(b + kModelAt);
  e.mod_id = LoadU32(b + kModIdAt);
  e.name = FixedFieldText(b + kNameAt, kTextSize);
  return e;
}

void RegistryEntry::Write(std::uint8_t* b) const {
  std::memset(b, 0, kSize);
  StoreU32(b + kModelAt, model);
  StoreU32(b + kModIdAt, mod_id);
  WriteFixedField(b + kNameAt, kTextSize, name);
}

}  // namespace quillon
