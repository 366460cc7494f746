#include "installer/util/byte_reader.h"

#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {

bool ByteReader::Fits(std::size_t at, std::size_t size) {
  if (ok_ && at <= size_ && size <= size_ - at) return true;
  ok_ = false;
  return false;
}

std::size_t ByteReader::Consume(std::size_t size) {
  if (!Fits(front_, size)) return size_;
  const std::size_t at = front_;
  front_ += size;
  return at;
}

const std::uint8_t* ByteReader::Bytes(std::size_t size) {
  const std::size_t at = Consume(size);
  return Fits(at, size) ? data_ + at : nullptr;
}

std::string ByteReader::Text(std::size_t size) {
  const std::uint8_t* bytes = Bytes(size);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

std::uint8_t ByteReader::U8At(std::size_t at) { return Fits(at, 1) ? data_[at] : 0; }

std::uint16_t ByteReader::U16At(std::size_t at) { return Fits(at, 2) ? LoadU16(data_ + at) : 0; }

std::uint32_t ByteReader::U32At(std::size_t at) { return Fits(at, 4) ? LoadU32(data_ + at) : 0; }

std::uint64_t ByteReader::U64At(std::size_t at) {
  if (!Fits(at, 8)) return 0;
  return LoadU32(data_ + at) | (static_cast<std::uint64_t>(LoadU32(data_ + at + 4)) << 32);
}

std::string ByteReader::FixedTextAt(std::size_t at, std::size_t size) {
  return Fits(at, size) ? FixedFieldText(data_ + at, size) : std::string();
}

}  // namespace quillon
