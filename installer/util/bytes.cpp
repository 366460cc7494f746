#include "installer/util/bytes.h"

#include "installer/util/text.h"

namespace quillon {

void ByteWriter::Fixed(const std::string& s, std::size_t size) {
  const std::size_t at = bytes_.size();
  bytes_.resize(at + size);
  WriteFixedField(bytes_.data() + at, size, s);
}

}  // namespace quillon
