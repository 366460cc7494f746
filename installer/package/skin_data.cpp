#include "installer/package/skin_data.h"

#include <algorithm>
#include <cstring>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/util/byte_reader.h"

namespace quillon {
namespace {

// Appends `size` bytes of the record to `out` in pieces, so that a damaged length cannot make
// us allocate more than the package holds.
bool ReadCounted(TWMActionManager& m, std::uint64_t size, std::vector<std::uint8_t>* out) {
  constexpr std::uint64_t kPiece = 1 << 20;
  while (size > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min(size, kPiece));
    const std::size_t at = out->size();
    out->resize(at + n);
    if (!m.ReadBlock(out->data() + at, n)) return false;
    size -= n;
  }
  return true;
}

}  // namespace

TWMSkinData::TWMSkinData() { SetComponentID(format::kSkin); }

void TWMSkinData::ReadData() {
  TWMActionManager& m = *rActionManager();
  data_stream_.clear();
  atlas_png_.clear();
  json_.clear();
  loaded_ = false;
  if (!ReadCounted(m, format::kSkinHeadSize, &data_stream_)) return;
  const std::uint32_t atlas_size =
      ByteReader(data_stream_.data() + format::kSkinAtlasLengthOffset, 4).U32();
  if (!ReadCounted(m, atlas_size, &data_stream_)) return;
  const std::size_t atlas_at = format::kSkinHeadSize;
  if (!ReadCounted(m, 4, &data_stream_)) return;
  const std::uint32_t json_size = ByteReader(data_stream_.data() + atlas_at + atlas_size, 4).U32();
  if (!ReadCounted(m, json_size, &data_stream_)) return;

  atlas_png_.assign(data_stream_.begin() + atlas_at, data_stream_.begin() + atlas_at + atlas_size);
  json_.assign(reinterpret_cast<const char*>(data_stream_.data()) + atlas_at + atlas_size + 4,
               json_size);
  loaded_ = true;
  if (OnRead) OnRead(*this);
}

void TWMSkinData::GetData(void* buffer) {
  std::memcpy(buffer, data_stream_.data(), data_stream_.size());
}

std::uint32_t TWMSkinData::GetDataSize() {
  return static_cast<std::uint32_t>(data_stream_.size());
}

}  // namespace quillon
