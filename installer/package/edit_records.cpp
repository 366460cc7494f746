#include "installer/package/edit_records.h"

#include <cstring>

#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using edit_format::kFolderSize;
using edit_format::kTextSize;

// Each entry's fields are listed once, in EntryFields below, and that list serves both
// directions: a FieldReader fills an entry from bytes, a FieldWriter puts an entry into bytes.
class FieldReader {
 public:
  explicit FieldReader(ByteReader bytes) : bytes_(bytes) {}
  void U32(std::size_t at, std::uint32_t& v) { v = bytes_.U32At(at); }
  void U8(std::size_t at, std::uint8_t& v) { v = bytes_.U8At(at); }
  void Flag(std::size_t at, bool& v) { v = bytes_.U8At(at) != 0; }
  void Text(std::size_t at, std::size_t size, std::string& v) { v = bytes_.FixedTextAt(at, size); }

 private:
  ByteReader bytes_;
};

class FieldWriter {
 public:
  FieldWriter(std::uint8_t* bytes, std::size_t size) : bytes_(bytes) { std::memset(bytes, 0, size); }
  void U32(std::size_t at, std::uint32_t v) { StoreU32(bytes_ + at, v); }
  void U8(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
  void Flag(std::size_t at, bool v) { bytes_[at] = v ? 1 : 0; }
  void Text(std::size_t at, std::size_t size, const std::string& v) {
    WriteFixedField(bytes_ + at, size, v);
  }

 private:
  std::uint8_t* bytes_;
};

// N5.
template <typename Io, typename Entry>
void ReplaceStringFields(Io& io, Entry& e) {
  io.U32(0, e.search_type);
  io.U32(4, e.replace_type);
  io.Text(8, kTextSize, e.path);
  io.Text(1032, kTextSize, e.search);
  io.Text(2056, kTextSize, e.replacement);
  io.Flag(3080, e.inserting);
  io.Text(3081, kFolderSize, e.folder);
}

// N6.
template <typename Io, typename Entry>
void SettingsFields(Io& io, Entry& e) {
  io.Text(0, kTextSize, e.path);
  io.U8(1024, e.key_index);
  io.Text(1025, kTextSize, e.key);
  io.Text(2049, kTextSize, e.values);
}

// N7.
template <typename Io, typename Entry>
void RegistryFields(Io& io, Entry& e) {
  io.U32(0, e.model);
  io.U32(4, e.mod_id);
  io.Text(8, kTextSize, e.name);
}

template <typename Entry, typename Fields>
Entry ParseEntry(ByteReader bytes, Fields fields) {
  Entry e;
  FieldReader io(bytes);
  fields(io, e);
  return e;
}

}  // namespace

ReplaceStringEntry ReplaceStringEntry::Parse(ByteReader bytes) {
  return ParseEntry<ReplaceStringEntry>(bytes, [](auto& io, auto& e) { ReplaceStringFields(io, e); });
}

void ReplaceStringEntry::Write(std::uint8_t* bytes) const {
  FieldWriter io(bytes, kSize);
  ReplaceStringFields(io, *this);
}

SettingsEntry SettingsEntry::Parse(ByteReader bytes) {
  return ParseEntry<SettingsEntry>(bytes, [](auto& io, auto& e) { SettingsFields(io, e); });
}

void SettingsEntry::Write(std::uint8_t* bytes) const {
  FieldWriter io(bytes, kSize);
  SettingsFields(io, *this);
}

RegistryEntry RegistryEntry::Parse(ByteReader bytes) {
  return ParseEntry<RegistryEntry>(bytes, [](auto& io, auto& e) { RegistryFields(io, e); });
}

void RegistryEntry::Write(std::uint8_t* bytes) const {
  FieldWriter io(bytes, kSize);
  RegistryFields(io, *this);
}

}  // namespace quillon
