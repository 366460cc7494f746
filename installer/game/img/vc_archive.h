#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "installer/game/img/img_format.h"

namespace quillon::img {

// A Vice City archive: the data file and beside it the directory file (same path, extension
// ".dir") holding nothing but 32-byte entries; the entry count is its length / 32.
class VcArchive {
 public:
  VcArchive(File& data, File& directory, std::string what)
      : data_(data), directory_(directory), what_(std::move(what)) {}

  // Reads and checks the directory against the data file; changes nothing when it fails.
  Status Load();
  const std::vector<Entry>& entries() const { return entries_; }
  // Guards the changes of the directory file.
  void SetDirectoryGuard(WriteGuard guard) { directory_guard_ = std::move(guard); }
  int FindExact(const std::string& name) const;
  int FindLastExact(const std::string& name) const;
  Status ReadData(const Entry& entry, const DataSink& sink);
  // Drops entry `index` from the directory held here; the directory file changes when WriteDrops
  // runs, once for any number of drops. InsertEntry writes pending drops first.
  void DropEntry(std::size_t index);
  // Rewrites the directory file from the first slot a drop changed on and cuts it after the new
  // last entry. On failure the drops stay pending, and the file may hold part of the change.
  Status WriteDrops();
  // Writes `size` bytes from `source` after the data file's last sector, padded with zeros to
  // whole sectors, and puts an entry named `name` for them into directory slot `index` (at most
  // the count); the entries from there on move one slot down.
  Status InsertEntry(std::size_t index, const std::string& name, std::uint64_t size,
                     const DataSource& source);

 private:
  File& data_;
  File& directory_;
  std::string what_;
  std::vector<Entry> entries_;
  std::uint64_t data_length_ = 0;
  std::uint64_t directory_length_ = 0;
  WriteGuard directory_guard_;
  std::size_t first_dropped_ = SIZE_MAX;  // the lowest slot whose entry a pending drop moved
};

// The directory file of a Vice City data file: its extension replaced by ".dir".
std::string DirectoryPathOf(const std::string& data_path);

}  // namespace quillon::img
