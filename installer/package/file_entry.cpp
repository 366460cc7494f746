#include "installer/package/file_entry.h"

#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {

std::vector<std::uint8_t> EncodeFileEntry(const format::FileEntryLayout& layout,
                                          const FileEntry& entry) {
  std::vector<std::uint8_t> bytes(layout.size, 0);
  WriteFixedField(bytes.data() + layout.name.at, layout.name.size, entry.name);
  WriteFixedField(bytes.data() + layout.folder.at, layout.folder.size, entry.folder);
  if (layout.carries_data) StoreU32(bytes.data() + layout.data_size_at, entry.data_size);
  if (layout.state_at != 0) {
    EncodeFileState(bytes.data() + layout.state_at, entry.after);
    StoreU32(bytes.data() + layout.state_at + format::kFileStateSize, entry.original_attributes);
  }
  return bytes;
}

FileEntry DecodeFileEntry(const format::FileEntryLayout& layout, ByteReader bytes) {
  FileEntry entry;
  entry.name = bytes.FixedTextAt(layout.name.at, layout.name.size);
  entry.folder = bytes.FixedTextAt(layout.folder.at, layout.folder.size);
  if (layout.carries_data) entry.data_size = bytes.U32At(layout.data_size_at);
  if (layout.state_at != 0) {
    entry.after = DecodeFileState(bytes, layout.state_at);
    entry.original_attributes = bytes.U32At(layout.state_at + format::kFileStateSize);
  }
  return entry;
}

void EncodeFileState(std::uint8_t* at, const FileState& state) {
  at[0] = state.kind;
  StoreU32(at + 1, state.crc);
  StoreU64(at + 5, state.size);
}

FileState DecodeFileState(ByteReader bytes, std::size_t at) {
  FileState state;
  const std::uint8_t kind = bytes.U8At(at);
  if (kind != FileState::kAbsent && kind != FileState::kPresent) return state;
  state.kind = static_cast<FileState::Kind>(kind);
  state.crc = bytes.U32At(at + 1);
  state.size = bytes.U64At(at + 5);
  return state;
}

}  // namespace quillon
