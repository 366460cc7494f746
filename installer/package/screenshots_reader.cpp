#include "installer/package/screenshots_reader.h"

#include <cstring>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/util/byte_reader.h"

namespace quillon {

TWMScrinsReader::TWMScrinsReader() { SetComponentID(format::kScreenshots); }

void TWMScrinsReader::ReadData() {
  TWMActionManager& m = *rActionManager();
  data_stream_.clear();
  std::uint8_t count_bytes[4];
  if (!m.ReadBlock(count_bytes, 4)) return;
  data_stream_.assign(count_bytes, count_bytes + 4);
  const std::uint32_t count = ByteReader(count_bytes).U32();
  int index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t header[format::kPictureHeaderSize];
    if (!m.ReadBlock(header, sizeof header)) return;
    ByteReader fields(header);
    ScreenshotPicture picture;
    picture.kind = fields.U8();
    picture.bytes.resize(fields.U32());
    if (!m.ReadBlock(picture.bytes.data(), picture.bytes.size())) return;
    data_stream_.insert(data_stream_.end(), header, header + sizeof header);
    data_stream_.insert(data_stream_.end(), picture.bytes.begin(), picture.bytes.end());
    const bool known = picture.kind >= format::kJpeg && picture.kind <= format::kPng;
    if (known && OnScrinLoad) OnScrinLoad(picture, index);
    if (known) ++index;
  }
}

void TWMScrinsReader::GetData(void* buffer) {
  std::memcpy(buffer, data_stream_.data(), data_stream_.size());
}

std::uint32_t TWMScrinsReader::GetDataSize() { return static_cast<std::uint32_t>(data_stream_.size()); }

}  // namespace quillon
