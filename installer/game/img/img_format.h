#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/util/byte_reader.h"
#include "installer/util/status.h"

// The game's ".img" archives: data in 2048-byte sectors, a directory of 32-byte entries (offset
// and size in sectors, a 24-byte name, NUL-terminated unless it fills the field). San Andreas keeps the directory after an
// 8-byte header in the archive itself; Vice City keeps it in a separate ".dir" file.
namespace quillon::img {

constexpr std::uint64_t kSectorSize = 2048;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kEntrySize = 32;
// The most directory entries an archive may have (the game's largest holds about 16,000). The
// count comes from the file: capped, the directory's size fits any build's address space.
constexpr std::uint64_t kMaxEntries = 1u << 20;
constexpr std::size_t kNameFieldSize = 24;
// Names this installer gives new entries keep a terminator, as the game's own archives do. Other
// tools write names that fill the whole field; such an entry keeps its name when it is replaced
// or put back.
constexpr std::size_t kMaxNameLength = kNameFieldSize - 1;

// Whole sectors that hold `bytes`.
inline std::uint64_t SectorsFor(std::uint64_t bytes) {
  return (bytes + kSectorSize - 1) / kSectorSize;
}

struct Entry {
  std::uint32_t offset = 0;  // sectors
  std::uint32_t size = 0;    // sectors
  std::string name;          // 8-bit text, at most 24 bytes
};

// Names compare with ASCII letters folded: the names are 8-bit text of no known code page.
std::string NameKey(std::string_view name);

// Reads one packed entry from the front of `in`; the name ends at the first NUL or with the
// field. False when fewer than kEntrySize bytes are left.
bool ParseEntry(ByteReader& in, Entry* entry);
// The name must be at most kNameFieldSize bytes; a shorter one is NUL-padded.
void PackEntry(const Entry& entry, std::uint8_t* bytes);

// Checks a directory read from an archive against the data file: every block that holds data
// must lie after `directory_end` (bytes) and within the file (its last sector may be partial).
// `what` names the archive in the message.
Status CheckEntries(const std::vector<Entry>& entries, std::uint64_t data_length,
                    std::uint64_t directory_end, const std::string& what);

// Parses the packed entries that fill `directory` (a trailing part of an entry is ignored).
void ParseEntries(ByteReader directory, std::vector<Entry>* entries);

struct ByteRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // one past the last byte
  std::uint64_t size() const { return end - start; }
  bool operator==(const ByteRange&) const = default;
};

// Told of every range of an archive file before it is written or cut off; when it fails, the
// change is not made.
using WriteGuard = std::function<Status(ByteRange range)>;

// Receives a block's bytes a chunk at a time.
using DataSink = std::function<Status(const std::uint8_t* data, std::size_t size)>;
// Fills exactly `size` bytes (the package reader behind an import).
using DataSource = std::function<Status(std::uint8_t* data, std::size_t size)>;

// Streams the entry's size x 2048 bytes from `data`; bytes of a partial last sector that the
// file does not hold arrive as zeros.
Status ReadBlock(File& data, std::uint64_t data_length, const Entry& entry, const DataSink& sink);

// Writes `size` bytes from `source` at `position`, then zeros up to whole sectors; adds the
// bytes written to `*written`.
Status WriteBlock(File& file, std::uint64_t position, std::uint64_t size, const DataSource& source,
                  std::uint64_t* written);

// Reads exactly `size` bytes at `position`.
Status ReadAt(File& file, std::uint64_t position, void* buffer, std::size_t size);
Status WriteAt(File& file, std::uint64_t position, const void* buffer, std::size_t size);

// A failure of the file system as a Status carrying its code.
Status IoError(const std::string& doing, ErrorCode code);

}  // namespace quillon::img
