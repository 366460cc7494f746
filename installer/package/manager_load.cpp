// Opening the package and loading its data blocks.
#include <algorithm>
#include <exception>
#include <new>

#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/package_checksum.h"
#include "installer/package/pe_reader.h"
#include "installer/package/record_layout.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"

namespace quillon {

bool TWMActionManager::ReadOffset() {
  package_.reset();
  std::unique_ptr<File> file;
  // Nobody may change the package between the checks and the run that trusts them.
  if (const ErrorCode e = env_.files->Open(file_name_, OpenMode::kReadDenyWrite, &file);
      e != err::kSuccess) {
    const std::string message = "cannot open " + file_name_ + ": " + DescribeError(e);
    FailPackage(e == err::kFileNotFound || e == err::kPathNotFound ? Status::NotFound(message, e)
                                                                   : Status::IOError(message, e));
    return false;
  }
  std::uint64_t size = 0;
  if (const ErrorCode e = file->Size(&size); e != err::kSuccess) {
    FailPackage(Status::IOError("cannot read " + file_name_ + ": " + DescribeError(e), e));
    return false;
  }
  PeLayout layout;
  if (Status s = ReadPeLayout(*file, size, &layout); !s) {
    FailPackage(s);
    return false;
  }
  // The package lies between the data offset and the certificate table (if any).
  if (layout.data_offset > size || layout.certificate_size > size - layout.data_offset) {
    FailPackage(Status::Corruption("the package's position lies outside the file"));
    return false;
  }
  if (file->Seek(layout.data_offset) != err::kSuccess) {
    FailPackage(Status::IOError("cannot read " + file_name_));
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
  RecordInfo info;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (ClaimRecord(data_blocks, &info) == nullptr) return false;
    if (package_->Seek(info.offset + info.size) != err::kSuccess) {
      FailPackage(Status::IOError("cannot read " + file_name_));
      return false;
    }
  }
  section_end_ = package_->Position();
  return package_->Seek(start) == err::kSuccess;
}

bool TWMActionManager::CheckWholePackage() {
  checksum_verified_ = false;
  const std::uint64_t start = package_->Position();
  // Past the data blocks: the action section's records, measured without being claimed (which
  // action takes a record depends on the blocks not loaded yet).
  std::uint64_t position = section_end_;
  std::uint32_t count = 0;
  {
    RecordCursor cursor(*package_, position, file_size_ - signature_size_);
    if (Status s = cursor.ReadU32(&count, "the action count"); !s) {
      FailPackage(s);
      return false;
    }
    position += 4;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    RecordCursor cursor(*package_, position, file_size_ - signature_size_);
    RecordInfo info;
    if (Status s = MeasureRecord(cursor, format::kActionLetter, &info); !s) {
      FailPackage(s);
      return false;
    }
    position = info.offset + info.size;
  }
  section_end_ = position;
  if (!VerifyChecksum() || package_->Seek(start) != err::kSuccess) return false;
  checksum_verified_ = true;
  return true;
}

bool TWMActionManager::VerifyChecksum() {
  const std::uint64_t resume = package_->Position();
  if (Status s = VerifyPackageChecksum(*package_, data_offset_, section_end_,
                                       file_size_ - signature_size_);
      !s) {
    FailPackage(s);
    return false;
  }
  return package_->Seek(resume) == err::kSuccess;
}

bool TWMActionManager::RunComponent(TWMAction& component, void (TWMAction::*step)()) {
  // A component that runs out of memory (a count from a damaged file, a 32-bit address space)
  // fails the run here, where it can still be rolled back, instead of ending the program.
  try {
    (component.*step)();
    return true;
  } catch (const std::bad_alloc&) {
    // What a damaged count asks for, not what the system refused.
    FailPackage(Status::Corruption("not enough memory for record " + component.ComponentID()));
  } catch (const std::exception& e) {
    FailPackage(Status::Corruption("record " + component.ComponentID() + " failed: " + e.what()));
  }
  return false;
}

TWMAction* TWMActionManager::ClaimRecord(bool data_block, RecordInfo* info) {
  const std::uint64_t start = package_->Position();
  RecordCursor cursor(*package_, start, file_size_ - signature_size_);
  const char letter = data_block ? format::kDataBlockLetter : format::kActionLetter;
  if (Status s = MeasureRecord(cursor, letter, info); !s) {
    FailPackage(s);
    return nullptr;
  }
  const std::vector<TWMAction*>& owners = data_block ? data_blocks_ : actions_;
  auto it = std::find_if(owners.begin(), owners.end(), [&](TWMAction* a) {
    return a->RecordKey() == info->key && (data_block || a->CheckID(GameNumber));
  });
  if (it == owners.end()) {
    FailPackage(Status::Corruption("record " + info->id + " at offset " + std::to_string(start) +
                                   " is not handled by this installer"));
    return nullptr;
  }
  if (package_->Seek(start) != err::kSuccess) {
    FailPackage(Status::IOError("cannot read " + file_name_));
    return nullptr;
  }
  return *it;
}

// Hands data block `index` to the first component that claims it, which takes position `index`
// of the list so that the list ends up in package order.
bool TWMActionManager::LoadBlock(std::uint32_t index) {
  RecordInfo info;
  TWMAction* block = ClaimRecord(true, &info);
  if (block == nullptr) return false;
  if (package_->Seek(info.offset + format::kRecordHeaderSize) != err::kSuccess) {
    FailPackage(Status::IOError("cannot read " + file_name_));
    return false;
  }
  if (!RunComponent(*block, &TWMAction::ReadData)) return false;
  data_blocks_.erase(std::find(data_blocks_.begin(), data_blocks_.end(), block));
  data_blocks_.insert(data_blocks_.begin() + std::min<std::size_t>(index, data_blocks_.size()),
                      block);
  if (!package_status_.ok() || package_->Position() != info.offset + info.size) {
    FailPackage(Status::Corruption("record " + info.id + " at offset " +
                                   std::to_string(info.offset) + " could not be read"));
    return false;
  }
  return true;
}

Status TWMActionManager::LoadData() {
  package_status_ = Status::Ok();
  if (LoadSections()) return Status::Ok();
  package_.reset();
  return package_status_.ok() ? Status::IOError("cannot open " + file_name_) : package_status_;
}

bool TWMActionManager::LoadSections() {
  if (!ReadOffset()) return false;
  std::uint8_t count_bytes[4];
  if (!ReadBlock(count_bytes, 4)) return false;
  const std::uint32_t count = ByteReader(count_bytes).U32();
  if (!ValidateSection(true, count)) return false;
  data_block_count_ = count;
  // Nothing of a package is acted on before its checksum holds: a flipped role byte would
  // otherwise decide what the file is taken for.
  if (!CheckWholePackage()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!LoadBlock(i)) return false;
  }
  return true;
}

}  // namespace quillon
