// Opening the package and loading its data blocks.
#include <algorithm>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/package_checksum.h"
#include "installer/package/pe_reader.h"
#include "installer/package/record_layout.h"
#include "installer/util/bytes.h"

namespace quillon {

bool TWMActionManager::ReadOffset() {
  package_.reset();
  std::unique_ptr<File> file;
  if (const ErrorCode e = env_.files->Open(file_name_, OpenMode::kRead, &file); e != err::kSuccess) {
    FailPackage("cannot open " + file_name_ + ": " + DescribeError(e));
    return false;
  }
  std::uint64_t size = 0;
  if (const ErrorCode e = file->Size(&size); e != err::kSuccess) {
    FailPackage("cannot read " + file_name_ + ": " + DescribeError(e));
    return false;
  }
  PeLayout layout;
  if (Status s = ReadPeLayout(*file, size, &layout); !s) {
    FailPackage(s.message());
    return false;
  }
  // The package lies between the data offset and the certificate table (if any).
  if (layout.data_offset > size || layout.certificate_size > size - layout.data_offset) {
    FailPackage("the package's position lies outside the file");
    return false;
  }
  if (file->Seek(layout.data_offset) != err::kSuccess) {
    FailPackage("cannot read " + file_name_);
    return false;
  }
  data_offset_ = layout.data_offset;
  signature_size_ = layout.certificate_size;
  file_size_ = size;
  package_ = std::move(file);
  return true;
}

// Walks a whole section without acting on it: every record must lie inside the package, be of
// a known layout and be claimed by a component. Leaves the file where it was.
bool TWMActionManager::ValidateSection(bool data_blocks, std::uint32_t count) {
  const std::uint64_t start = package_->Position();
  RecordCursor cursor(*package_, start, file_size_ - signature_size_);
  const char letter = data_blocks ? format::kDataBlockLetter : format::kActionLetter;
  const std::vector<TWMAction*>& owners = data_blocks ? data_blocks_ : actions_;
  RecordInfo info;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (Status s = MeasureRecord(cursor, letter, &info); !s) {
      FailPackage(s.message());
      return false;
    }
    const bool claimed = std::any_of(owners.begin(), owners.end(), [&](TWMAction* a) {
      return a->ComponentID() == info.id && (data_blocks || a->CheckID(GameNumber));
    });
    if (!claimed) {
      FailPackage("record " + info.id + " at offset " + std::to_string(info.offset) +
                  " is not handled by this installer");
      return false;
    }
  }
  section_end_ = cursor.position();
  return package_->Seek(start) == err::kSuccess;
}

bool TWMActionManager::VerifyChecksum() {
  const std::uint64_t resume = package_->Position();
  if (Status s = VerifyPackageChecksum(*package_, data_offset_, section_end_,
                                       file_size_ - signature_size_);
      !s) {
    FailPackage(s.message());
    return false;
  }
  return package_->Seek(resume) == err::kSuccess;
}

bool TWMActionManager::LoadData() {
  package_error_.clear();
  if (!ReadOffset()) return false;

  std::uint8_t count_bytes[4];
  if (!ReadBlock(count_bytes, 4)) {
    package_.reset();
    return false;
  }
  const std::uint32_t count = LoadU32(count_bytes);
  if (!ValidateSection(true, count)) {
    package_.reset();
    return false;
  }
  data_block_count_ = count;

  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t record_start = package_->Position();
    RecordInfo info;
    RecordCursor cursor(*package_, record_start, file_size_ - signature_size_);
    MeasureRecord(cursor, format::kDataBlockLetter, &info);  // validated above
    package_->Seek(record_start + format::kRecordHeaderSize);

    // A record is one component's payload: the first component that claims it reads it, and
    // takes position i of the list so that the list ends up in package order.
    auto it = std::find_if(data_blocks_.begin(), data_blocks_.end(),
                           [&](TWMAction* a) { return a->ComponentID() == info.id; });
    TWMAction* block = *it;
    block->ReadData();
    data_blocks_.erase(it);
    data_blocks_.insert(data_blocks_.begin() + std::min<std::size_t>(i, data_blocks_.size()), block);

    if (!package_error_.empty() || package_->Position() != record_start + info.size) {
      FailPackage("record " + info.id + " at offset " + std::to_string(record_start) +
                  " could not be read");
      package_.reset();
      return false;
    }
  }
  return true;
}

}  // namespace quillon
