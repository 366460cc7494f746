#include "installer/package/reverse_record_writer.h"

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/util/bytes.h"

namespace quillon {

ReverseRecordWriter::ReverseRecordWriter(TWMActionManager& manager) : manager_(manager) {}

ReverseRecordWriter::~ReverseRecordWriter() {
  if (out_ != nullptr && !committed_) CutBack();
}

ErrorCode ReverseRecordWriter::Begin(std::uint32_t number, std::uint32_t count) {
  out_ = manager_.UninstallerFile();
  if (out_ == nullptr) return error_ = err::kInvalidHandle;
  start_ = out_->Position();
  std::uint8_t head[format::kRecordHeaderSize + 4];
  head[0] = format::kActionLetter;
  StoreU32(head + 1, number);
  StoreU32(head + format::kRecordHeaderSize, count);
  return Append(head, sizeof head);
}

ErrorCode ReverseRecordWriter::Append(const void* data, std::size_t size) {
  if (error_ != err::kSuccess) return error_;
  if (out_ == nullptr) return error_ = err::kInvalidHandle;
  if (size == 0) return err::kSuccess;
  return error_ = out_->Write(data, size);
}

ErrorCode ReverseRecordWriter::AppendU32(std::uint32_t value) {
  std::uint8_t b[4];
  StoreU32(b, value);
  return Append(b, sizeof b);
}

CopyResult ReverseRecordWriter::AppendFrom(File& in, std::size_t size,
                                           std::vector<std::uint8_t>& buffer) {
  if (error_ != err::kSuccess) return {0, err::kSuccess, error_};
  if (out_ == nullptr) return {0, err::kSuccess, error_ = err::kInvalidHandle};
  CopyResult result = in.CopyTo(*out_, size, buffer);
  if (result.ok() && result.copied != size) result.read = err::kHandleEof;
  if (result.read != err::kSuccess) error_ = result.read;
  if (result.write != err::kSuccess) error_ = result.write;
  return result;
}

ErrorCode ReverseRecordWriter::Commit() {
  if (out_ == nullptr && error_ == err::kSuccess) error_ = err::kInvalidHandle;
  if (error_ != err::kSuccess || committed_) return error_;
  committed_ = true;
  manager_.CountReverseRecord();
  return err::kSuccess;
}

void ReverseRecordWriter::CutBack() {
  // Not counted either way; a record the system would not cut lies past the last counted one.
  out_->Truncate(start_);
  out_->Seek(start_);
}

}  // namespace quillon
