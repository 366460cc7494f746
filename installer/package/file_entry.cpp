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
  return bytes;
}

FileEntry DecodeFileEntry(const format::FileEntryLayout& layout, ByteReader bytes) {
  FileEntry entry;
  entry.name = bytes.FixedTextAt(layout.name.at, layout.name.size);
  entry.folder = bytes.FixedTextAt(layout.folder.at, layout.folder.size);
  if (layout.carries_data) entry.data_size = bytes.U32At(layout.data_size_at);
  return entry;
}

}  // namespace quillon
