#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/game/img/img_format.h"

namespace quillon::img {

// An open San Andreas archive: the 8-byte header (a version tag kept as it is, the entry count)
// and its directory, read and checked once and then kept in step with every change written.
class SaArchive {
 public:
  // `what` names the archive in messages.
  SaArchive(File& file, std::string what) : file_(file), what_(std::move(what)) {}

  // Reads header and directory. Fails, having changed nothing, when the file is shorter than
  // its header, the directory runs past its end or a block lies outside the file.
  Status Load();

  const std::vector<Entry>& entries() const { return entries_; }
  std::uint64_t length() const { return length_; }
  std::uint64_t DirectoryEnd() const { return kHeaderSize + kEntrySize * entries_.size(); }
  // The first sector after the file's last byte.
  std::uint32_t EndSector() const { return static_cast<std::uint32_t>(SectorsFor(length_)); }
  // Bytes written through this object.
  std::uint64_t bytes_written() const { return bytes_written_; }
  File& file() { return file_; }
  void SetWriteGuard(WriteGuard guard) { guard_ = std::move(guard); }
  const std::string& what() const { return what_; }

  // Index of the first entry whose name matches, ignoring ASCII case / exactly; -1 if none.
  int FindIgnoreCase(const std::string& name) const;
  int FindExact(const std::string& name) const;
  int FindLastExact(const std::string& name) const;
  // The entry holding data whose block starts lowest; -1 when no entry holds data.
  int LowestBlock() const;

  Status ReadData(const Entry& entry, const DataSink& sink);
  // Writes `size` bytes from `source` at `sector`, then zeros up to whole sectors.
  Status WriteData(std::uint32_t sector, std::uint64_t size, const DataSource& source);
  // Copies `sectors` sectors from one place to another that does not overlap it.
  Status CopyBlock(std::uint32_t from, std::uint32_t sectors, std::uint32_t to);
  Status SetEntry(std::size_t index, const Entry& entry);
  // Writes the entry after the last one, then the header with the count grown by one.
  Status AppendEntry(const Entry& entry);
  // Puts `entry` into slot `index` (at most the count): the entries from there on move one slot
  // down, then the header is written with the count grown by one.
  Status InsertEntry(std::size_t index, const Entry& entry);
  // Drops entry `index` from the directory held here; the file changes when WriteDrops runs, so
  // that many deletions rewrite the directory once instead of once each. The other changes write
  // pending drops first.
  void DropEntry(std::size_t index);
  // Writes the entries from the first slot a drop changed on, then the header with the new
  // count. The slots after the new last entry keep their bytes. On failure the drops stay
  // pending, and the file may hold part of the change.
  Status WriteDrops();
  bool HasDrops() const { return first_dropped_ != kNoDrop; }

 private:
  static constexpr std::size_t kNoDrop = SIZE_MAX;

  Status Write(std::uint64_t position, const void* data, std::size_t size);
  Status WriteHeader();

  File& file_;
  std::string what_;
  std::uint8_t version_[4] = {};
  std::vector<Entry> entries_;
  std::vector<std::string> keys_;  // NameKey of each entry
  std::uint64_t length_ = 0;
  std::uint64_t bytes_written_ = 0;
  WriteGuard guard_;
  std::size_t first_dropped_ = kNoDrop;  // the lowest slot whose entry a pending drop moved
};

}  // namespace quillon::img
