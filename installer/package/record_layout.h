#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/package/format.h"
#include "installer/platform/file_system.h"
#include "installer/util/status.h"

namespace quillon {

// Reads a package file within [position, end) and never past it: every count, length and offset
// in a package is untrusted.
class RecordCursor {
 public:
  RecordCursor(File& file, std::uint64_t position, std::uint64_t end)
      : file_(file), position_(position), end_(end) {}
  Status Read(void* buffer, std::size_t size, const char* what);
  Status ReadU32(std::uint32_t* value, const char* what);
  Status Skip(std::uint64_t size, const char* what);
  std::uint64_t position() const { return position_; }
  std::uint64_t remaining() const { return end_ - position_; }

 private:
  File& file_;
  std::uint64_t position_;
  std::uint64_t end_;
};

// One item a record carries (a file to copy, a file to delete, a picture, a tag).
struct RecordItem {
  std::string name;    // path, archive entry, picture kind or tag number
  std::string folder;  // target folder name, archive path or tag text
  std::uint64_t size = 0;
  // How the size reads when it counts no bytes ("value 411" for a tag); empty for bytes.
  std::string size_text;
};

struct RecordInfo {
  format::RecordKey key;
  std::string id;              // "V1", "N3"
  std::uint64_t offset = 0;    // file offset of the record's letter
  std::uint64_t size = 0;      // framing and payload
  std::vector<RecordItem> items;
};

// Reads one record (framing and payload) at the cursor, checking that it lies inside the file
// and that its letter is `letter`. Payloads are skipped, not read, so the cost does not grow with
// the files a record carries. Fails for IDs whose layout this build does not know: such a record
// cannot be skipped.
Status MeasureRecord(RecordCursor& cursor, char letter, RecordInfo* info);

// The record ID of a letter and number ("N" + 12 -> "N12").
std::string RecordId(char letter, std::uint32_t number);

}  // namespace quillon
