#include "installer/game/img/vc_archive.h"

#include <algorithm>

#include "installer/util/path.h"

namespace quillon::img {

std::string DirectoryPathOf(const std::string& data_path) {
  const std::size_t name_start = data_path.size() - path::FileName(data_path).size();
  const std::size_t dot = data_path.rfind('.');
  if (dot == std::string::npos || dot < name_start) return data_path + ".dir";
  return data_path.substr(0, dot) + ".dir";
}

Status VcArchive::Load() {
  entries_.clear();
  std::uint64_t directory_length = 0;
  if (ErrorCode e = data_.Size(&data_length_)) return IoError("cannot read " + what_, e);
  if (ErrorCode e = directory_.Size(&directory_length)) return IoError("cannot read " + what_, e);
  const std::uint64_t count = directory_length / kEntrySize;
  if (count > kMaxEntries) {
    return Status::Corruption(what_ + " is damaged: its directory holds " + std::to_string(count) +
                                  " entries, more than an archive may hold",
                              err::kInvalidData);
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * kEntrySize));
  if (Status s = ReadAt(directory_, 0, bytes.data(), bytes.size()); !s) return s;
  std::vector<Entry> entries;
  ParseEntries(bytes, &entries);
  if (Status s = CheckEntries(entries, data_length_, 0, what_); !s) return s;
  entries_ = std::move(entries);
  directory_length_ = directory_length;
  return Status::Ok();
}

int VcArchive::FindExact(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int VcArchive::FindLastExact(const std::string& name) const {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

Status VcArchive::ReadData(const Entry& entry, const DataSink& sink) {
  return ReadBlock(data_, data_length_, entry, sink);
}

void VcArchive::DropEntry(std::size_t index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  first_dropped_ = std::min(first_dropped_, index);
}

Status VcArchive::WriteDrops() {
  if (first_dropped_ == SIZE_MAX) return Status::Ok();
  // The entries before the first dropped one keep their bytes; the rest move up and the file
  // ends after the new last entry.
  const std::size_t first = first_dropped_;
  std::vector<std::uint8_t> moved((entries_.size() - std::min(first, entries_.size())) * kEntrySize);
  for (std::size_t i = first; i < entries_.size(); ++i) {
    PackEntry(entries_[i], moved.data() + (i - first) * kEntrySize);
  }
  const std::uint64_t new_length = kEntrySize * entries_.size();
  if (directory_guard_) {
    // Bytes after the last whole entry go with the cut too.
    const std::uint64_t first_byte = std::uint64_t{kEntrySize} * first;
    const ByteRange changed{first_byte, std::max(first_byte, directory_length_)};
    if (Status s = directory_guard_(changed); !s) return s;
  }
  if (!moved.empty()) {
    if (Status s = WriteAt(directory_, kEntrySize * first, moved.data(), moved.size()); !s) {
      return s;
    }
  }
  if (ErrorCode e = directory_.Truncate(new_length)) {
    return IoError("cannot write " + what_, e);
  }
  directory_length_ = new_length;
  first_dropped_ = SIZE_MAX;
  return Status::Ok();
}

Status VcArchive::InsertEntry(std::size_t index, const std::string& name, std::uint64_t size,
                              const DataSource& source) {
  if (Status s = WriteDrops(); !s) return s;
  if (name.size() > kNameFieldSize) {
    return Status::InvalidArgument("the name \"" + name + "\" is longer than the " +
                             std::to_string(kNameFieldSize) + " characters an entry of " + what_ +
                             " can hold",
                         err::kInvalidName);
  }
  const std::uint64_t place = SectorsFor(data_length_);
  const std::uint64_t sectors = SectorsFor(size);
  if (place + sectors > UINT32_MAX) {
    return Status::InvalidArgument(what_ + " cannot grow beyond 8 TiB", err::kDiskFull);
  }
  std::uint64_t written = 0;
  const Status wrote = WriteBlock(data_, place * kSectorSize, size, source, &written);
  if (written > 0) data_length_ = place * kSectorSize + written;
  if (!wrote) return wrote;

  index = std::min(index, entries_.size());
  Entry entry{static_cast<std::uint32_t>(place), static_cast<std::uint32_t>(sectors), name};
  std::vector<std::uint8_t> tail((entries_.size() - index + 1) * kEntrySize);
  PackEntry(entry, tail.data());
  for (std::size_t i = index; i < entries_.size(); ++i) {
    PackEntry(entries_[i], tail.data() + (i - index + 1) * kEntrySize);
  }
  if (directory_guard_) {
    const std::uint64_t at = kEntrySize * index;
    if (Status s = directory_guard_({at, at + tail.size()}); !s) return s;
  }
  if (Status s = WriteAt(directory_, kEntrySize * index, tail.data(), tail.size()); !s) return s;
  directory_length_ = std::max<std::uint64_t>(directory_length_, kEntrySize * index + tail.size());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  return Status::Ok();
}

}  // namespace quillon::img
