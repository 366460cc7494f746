#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/format.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"

// Entries of the three editing actions: replace string (N5), game settings (N6) and registry
// (N7). The actions, the package writer and the record measurer share these layouts.
namespace quillon {

// N5: u32 count, then entries of 3131 bytes.
struct ReplaceStringEntry {
  static constexpr std::size_t kSize = format::kReplaceStringEntrySize;
  std::uint32_t search_type = 0;   // 0 begins with, 1 equals, 2 contains
  std::uint32_t replace_type = 0;  // 0 replace, 1 insert before, 2 insert after, 3 delete
  std::string path;                // relative to the target folder
  std::string search;
  std::string replacement;
  bool inserting = false;  // whole lines of the list, rather than inside the matched line
  std::string folder;      // target folder name; "" = the game folder

  // An entry too short for its fields reads as zero and empty fields.
  static ReplaceStringEntry Parse(ByteReader bytes);
  // Texts longer than their fields are cut (the writer checks them first).
  void Write(std::uint8_t* bytes) const;
};

// N6: u32 count, then records of 3073 bytes.
struct SettingsEntry {
  static constexpr std::size_t kSize = format::kSettingsEntrySize;
  std::string path;  // relative to the game folder
  std::uint8_t key_index = 0;
  std::string key;
  std::string values;

  static SettingsEntry Parse(ByteReader bytes);
  void Write(std::uint8_t* bytes) const;
};

// N7: u32 count, then entries of 1032 bytes.
struct RegistryEntry {
  static constexpr std::size_t kSize = format::kRegistryEntrySize;
  std::uint32_t model = 0;
  std::uint32_t mod_id = 0;
  std::string name;

  static RegistryEntry Parse(ByteReader bytes);
  void Write(std::uint8_t* bytes) const;
};

namespace edit_format {
constexpr std::size_t kTextSize = format::kEditTextSize;
constexpr std::size_t kFolderSize = format::kFolderNameSize;
constexpr std::uint32_t kReplaceStringRecord = format::kReplaceString.number;
constexpr std::uint32_t kSettingsRecord = format::kSettings.number;
constexpr std::uint32_t kRegistryRecord = format::kRegistry.number;
}  // namespace edit_format

// The payload of an N5, N6 or N7 record: a count and fixed-size entries.
template <typename Entry>
std::vector<std::uint8_t> EntryPayload(const std::vector<Entry>& entries) {
  ByteWriter w;
  w.U32(static_cast<std::uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    const std::size_t at = w.bytes().size();
    w.bytes().resize(at + Entry::kSize);
    e.Write(w.bytes().data() + at);
  }
  return std::move(w.bytes());
}

}  // namespace quillon
