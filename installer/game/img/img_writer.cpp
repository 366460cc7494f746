#include "installer/game/img/img_writer.h"

#include <algorithm>
#include <memory>

#include "installer/game/img/compressor.h"

namespace quillon::img {
namespace {

// The sector where appended data starts: after the file's last byte, and never where the
// directory, grown by one entry, would reach.
std::uint32_t AppendSector(const SaArchive& archive) {
  return static_cast<std::uint32_t>(std::max<std::uint64_t>(
      archive.EndSector(), SectorsFor(archive.DirectoryEnd() + kEntrySize)));
}

// Moves the lowest data blocks to the end until one more directory entry fits before them.
// `min_room` is the room in bytes that counts as enough (the import and the marker differ).
Status MakeDirectoryRoom(SaArchive& archive, std::uint64_t min_room) {
  while (true) {
    const int lowest = archive.LowestBlock();
    if (lowest < 0) return Status::Ok();
    Entry entry = archive.entries()[static_cast<std::size_t>(lowest)];
    // Loading made sure that no block starts inside the directory.
    const std::uint64_t room =
        static_cast<std::uint64_t>(entry.offset) * kSectorSize - archive.DirectoryEnd();
    if (room >= min_room) return Status::Ok();
    const std::uint32_t to = AppendSector(archive);
    if (Status s = archive.CopyBlock(entry.offset, entry.size, to); !s) return s;
    entry.offset = to;
    if (Status s = archive.SetEntry(static_cast<std::size_t>(lowest), entry); !s) return s;
  }
}

TCompressor FinderOf(const SaArchive& archive) {
  TCompressor finder;
  for (const Entry& e : archive.entries()) {
    // An entry without data occupies nothing; as an extent it would open a "gap" reaching back
    // over the directory and header.
    if (e.size > 0) finder.AddBlock(e.offset, e.size);
  }
  return finder;
}

// `limit`: kMaxNameLength for a new name, kNameFieldSize for one the archive held already.
Status CheckName(const SaArchive& archive, const std::string& name, std::size_t limit) {
  if (name.size() > limit) {
    return Status::InvalidArgument("the name \"" + name + "\" is longer than the " +
                             std::to_string(limit) + " characters an entry of " +
                             archive.what() + " can hold",
                         err::kInvalidName);
  }
  return Status::Ok();
}

Status CheckSize(const SaArchive& archive, std::uint32_t place, std::uint64_t sectors) {
  if (static_cast<std::uint64_t>(place) + sectors > UINT32_MAX) {
    return Status::InvalidArgument(archive.what() + " cannot grow beyond 8 TiB", err::kDiskFull);
  }
  return Status::Ok();
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Adds an entry at directory slot `index` (the count = after the last one).
Status AddEntry(SaArchive& archive, std::size_t index, const std::string& name,
                std::size_t name_limit, std::uint64_t size, const DataSource& source) {
  if (Status s = CheckName(archive, name, name_limit); !s) return s;
  if (archive.entries().size() >= UINT32_MAX) {
    return Status::InvalidArgument(archive.what() + " holds as many entries as it can", err::kInvalidData);
  }
  // "At most 32 bytes" of room counts as none.
  if (Status s = MakeDirectoryRoom(archive, kEntrySize + 1); !s) return s;
  const std::uint64_t sectors = SectorsFor(size);
  TCompressor finder = FinderOf(archive);
  const std::uint32_t place =
      finder.FindFreeBlock(static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, UINT32_MAX)),
                           AppendSector(archive));
  if (Status s = CheckSize(archive, place, sectors); !s) return s;
  if (Status s = archive.WriteData(place, size, source); !s) return s;
  return archive.InsertEntry(index, {place, static_cast<std::uint32_t>(sectors), name});
}

}  // namespace

Status WriteNewFile(SaArchive& archive, const std::string& name, std::uint64_t size,
                    const DataSource& source) {
  return AddEntry(archive, archive.entries().size(), name, kMaxNameLength, size, source);
}

Status RestoreEntry(SaArchive& archive, std::size_t index, const std::string& name,
                    std::uint64_t size, const DataSource& source) {
  return AddEntry(archive, std::min(index, archive.entries().size()), name, kNameFieldSize, size,
                  source);
}

Status ReplaseFile(SaArchive& archive, std::size_t index, const std::string& archive_file_name,
                   const std::string& name, std::uint64_t size, const DataSource& source) {
  if (Status s = CheckName(archive, name, kNameFieldSize); !s) return s;
  const std::uint64_t sectors = SectorsFor(size);
  const std::uint32_t end = archive.EndSector();
  std::uint32_t place = end;
  const bool append = archive_file_name == "gta3.img" ||
                      (name.rfind("radar", 0) == 0 && EndsWith(name, ".ipl"));
  if (!append) {
    TCompressor finder = FinderOf(archive);
    place = finder.FindFreeBlock(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, UINT32_MAX)), end);
  }
  if (Status s = CheckSize(archive, place, sectors); !s) return s;
  if (Status s = archive.WriteData(place, size, source); !s) return s;
  return archive.SetEntry(index, {place, static_cast<std::uint32_t>(sectors), name});
}

bool WriteMetka(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kReadWrite, &file) != err::kSuccess) return false;
  SaArchive archive(*file, path);
  if (!archive.Load()) return false;
  for (const Entry& e : archive.entries()) {
    if (e.name == kMarkerName) return false;
  }
  // "Less than 32 bytes" of room counts as none.
  if (!MakeDirectoryRoom(archive, kEntrySize)) return false;
  const std::uint32_t place = AppendSector(archive);
  const DataSource zeros = [](std::uint8_t* data, std::size_t size) {
    std::fill(data, data + size, 0);
    return Status::Ok();
  };
  if (!archive.WriteData(place, kSectorSize, zeros)) return false;
  return static_cast<bool>(archive.AppendEntry({place, 1, kMarkerName}));
}

}  // namespace quillon::img
