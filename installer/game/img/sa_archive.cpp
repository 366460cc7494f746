#include "installer/game/img/sa_archive.h"

#include <algorithm>
#include <cstring>

#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"

namespace quillon::img {

Status SaArchive::Load() {
  entries_.clear();
  keys_.clear();
  if (ErrorCode e = file_.Size(&length_)) return IoError("cannot read " + what_, e);
  if (length_ < kHeaderSize) {
    return Status::Corruption(what_ + " is damaged: it is shorter than its 8-byte header",
                         err::kInvalidData);
  }
  std::uint8_t header[kHeaderSize];
  if (Status s = ReadAt(file_, 0, header, sizeof header); !s) return s;
  ByteReader fields(header);
  const std::uint8_t* version = fields.Bytes(sizeof version_);
  const std::uint32_t count = fields.U32();
  if (count > kMaxEntries) {
    return Status::Corruption(what_ + " is damaged: it claims " + std::to_string(count) +
                                  " entries, more than an archive may hold",
                              err::kInvalidData);
  }
  if (kHeaderSize + static_cast<std::uint64_t>(count) * kEntrySize > length_) {
    return Status::Corruption(what_ + " is damaged: its directory of " + std::to_string(count) +
                             " entries runs past the end of the file",
                         err::kInvalidData);
  }
  std::vector<std::uint8_t> directory(static_cast<std::size_t>(count) * kEntrySize);
  if (Status s = ReadAt(file_, kHeaderSize, directory.data(), directory.size()); !s) return s;
  std::vector<Entry> entries;
  ParseEntries(directory, &entries);
  if (Status s = CheckEntries(entries, length_, kHeaderSize + directory.size(), what_); !s) {
    return s;
  }
  std::memcpy(version_, version, sizeof version_);
  entries_ = std::move(entries);
  keys_.reserve(entries_.size());
  for (const Entry& e : entries_) keys_.push_back(NameKey(e.name));
  return Status::Ok();
}

int SaArchive::FindIgnoreCase(const std::string& name) const {
  const std::string key = NameKey(name);
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return static_cast<int>(i);
  }
  return -1;
}

int SaArchive::FindExact(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SaArchive::FindLastExact(const std::string& name) const {
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SaArchive::LowestBlock() const {
  int lowest = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].size == 0) continue;
    if (lowest < 0 || entries_[i].offset < entries_[static_cast<std::size_t>(lowest)].offset) {
      lowest = static_cast<int>(i);
    }
  }
  return lowest;
}

Status SaArchive::Write(std::uint64_t position, const void* data, std::size_t size) {
  if (guard_) {
    if (Status s = guard_({position, position + size}); !s) return s;
  }
  if (Status s = WriteAt(file_, position, data, size); !s) return s;
  bytes_written_ += size;
  length_ = std::max(length_, position + size);
  return Status::Ok();
}

Status SaArchive::WriteHeader() {
  std::uint8_t header[kHeaderSize];
  std::memcpy(header, version_, 4);
  StoreU32(header + 4, static_cast<std::uint32_t>(entries_.size()));
  return Write(0, header, sizeof header);
}

Status SaArchive::ReadData(const Entry& entry, const DataSink& sink) {
  return ReadBlock(file_, length_, entry, sink);
}

Status SaArchive::WriteData(std::uint32_t sector, std::uint64_t size, const DataSource& source) {
  const std::uint64_t position = static_cast<std::uint64_t>(sector) * kSectorSize;
  if (guard_) {
    if (Status s = guard_({position, position + SectorsFor(size) * kSectorSize}); !s) return s;
  }
  std::uint64_t written = 0;
  const Status s = WriteBlock(file_, position, size, source, &written);
  bytes_written_ += written;
  length_ = std::max(length_, position + written);
  return s;
}

Status SaArchive::CopyBlock(std::uint32_t from, std::uint32_t sectors, std::uint32_t to) {
  std::uint64_t position = static_cast<std::uint64_t>(to) * kSectorSize;
  Entry source{from, sectors, ""};
  return ReadBlock(file_, length_, source, [&](const std::uint8_t* data, std::size_t size) {
    if (Status s = Write(position, data, size); !s) return s;
    position += size;
    return Status::Ok();
  });
}

Status SaArchive::SetEntry(std::size_t index, const Entry& entry) {
  if (Status s = WriteDrops(); !s) return s;
  std::uint8_t bytes[kEntrySize];
  PackEntry(entry, bytes);
  if (Status s = Write(kHeaderSize + kEntrySize * index, bytes, sizeof bytes); !s) return s;
  entries_[index] = entry;
  entries_[index].name.resize(std::min(entry.name.size(), kNameFieldSize));
  keys_[index] = NameKey(entries_[index].name);
  return Status::Ok();
}

Status SaArchive::AppendEntry(const Entry& entry) {
  if (Status s = WriteDrops(); !s) return s;
  std::uint8_t bytes[kEntrySize];
  PackEntry(entry, bytes);
  if (Status s = Write(DirectoryEnd(), bytes, sizeof bytes); !s) return s;
  entries_.push_back(entry);
  entries_.back().name.resize(std::min(entry.name.size(), kNameFieldSize));
  keys_.push_back(NameKey(entries_.back().name));
  if (Status s = WriteHeader(); !s) {
    entries_.pop_back();
    keys_.pop_back();
    return s;
  }
  return Status::Ok();
}

Status SaArchive::InsertEntry(std::size_t index, const Entry& entry) {
  if (Status s = WriteDrops(); !s) return s;
  if (index >= entries_.size()) return AppendEntry(entry);
  std::vector<std::uint8_t> tail((entries_.size() - index + 1) * kEntrySize);
  PackEntry(entry, tail.data());
  for (std::size_t i = index; i < entries_.size(); ++i) {
    PackEntry(entries_[i], tail.data() + (i - index + 1) * kEntrySize);
  }
  if (Status s = Write(kHeaderSize + kEntrySize * index, tail.data(), tail.size()); !s) return s;
  Entry kept = entry;
  kept.name.resize(std::min(entry.name.size(), kNameFieldSize));
  keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(index), NameKey(kept.name));
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(kept));
  if (Status s = WriteHeader(); !s) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    return s;
  }
  return Status::Ok();
}

void SaArchive::DropEntry(std::size_t index) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  first_dropped_ = std::min(first_dropped_, index);
}

Status SaArchive::WriteDrops() {
  if (!HasDrops()) return Status::Ok();
  // Only the slots from the first dropped one on change; those before keep their bytes.
  const std::size_t first = first_dropped_;
  if (first < entries_.size()) {
    std::vector<std::uint8_t> moved((entries_.size() - first) * kEntrySize);
    for (std::size_t i = first; i < entries_.size(); ++i) {
      PackEntry(entries_[i], moved.data() + (i - first) * kEntrySize);
    }
    if (Status s = Write(kHeaderSize + kEntrySize * first, moved.data(), moved.size()); !s) {
      return s;
    }
  }
  if (Status s = WriteHeader(); !s) return s;
  first_dropped_ = kNoDrop;
  return Status::Ok();
}

}  // namespace quillon::img
