#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "installer/platform/errors.h"
#include "installer/platform/file_system.h"

namespace quillon {

class TWMActionManager;

// Appends one reverse record to the uninstaller being written: Begin frames it, Append adds its
// payload, Commit counts it. A record not committed by the time the writer goes (a failed write,
// a failed read of what it saves, an early return) is cut off the uninstaller again, so the
// uninstaller never holds half a record and its count always matches its records.
class ReverseRecordWriter {
 public:
  explicit ReverseRecordWriter(TWMActionManager& manager);
  ~ReverseRecordWriter();
  ReverseRecordWriter(const ReverseRecordWriter&) = delete;
  ReverseRecordWriter& operator=(const ReverseRecordWriter&) = delete;

  // "N", `number` and the entry count. Fails when this run writes no uninstaller.
  ErrorCode Begin(std::uint32_t number, std::uint32_t count = 1);
  // After the first failure every later call returns that failure and writes nothing.
  ErrorCode Append(const void* data, std::size_t size);
  ErrorCode AppendU32(std::uint32_t value);
  // Appends up to `size` bytes read from `in` at its position (see File::CopyTo). A failed or
  // short read leaves the record uncommittable, like a failed write.
  CopyResult AppendFrom(File& in, std::size_t size, std::vector<std::uint8_t>& buffer);
  // Where the next byte of the record goes in the uninstaller.
  std::uint64_t Position() const { return out_ != nullptr ? out_->Position() : 0; }
  // Counts the record when everything of it was written; otherwise returns the first failure.
  ErrorCode Commit();

 private:
  void CutBack();

  TWMActionManager& manager_;
  File* out_ = nullptr;
  std::uint64_t start_ = 0;
  ErrorCode error_ = err::kSuccess;
  bool committed_ = false;
};

}  // namespace quillon
