#include "installer/game/img/img_format.h"

#include <algorithm>
#include <cstring>

#include "installer/util/bytes.h"

namespace quillon::img {
namespace {
constexpr std::size_t kChunk = 1 << 20;
}

std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

bool ParseEntry(ByteReader& in, Entry* entry) {
  ByteReader packed(in.Bytes(kEntrySize), kEntrySize);
  if (!in.ok()) return false;
  entry->offset = packed.U32();
  entry->size = packed.U32();
  entry->name = packed.FixedTextAt(8, kNameFieldSize);
  return true;
}

void PackEntry(const Entry& entry, std::uint8_t* bytes) {
  StoreU32(bytes, entry.offset);
  StoreU32(bytes + 4, entry.size);
  std::memset(bytes + 8, 0, kNameFieldSize);
  std::memcpy(bytes + 8, entry.name.data(), std::min(entry.name.size(), kNameFieldSize));
}

void ParseEntries(ByteReader directory, std::vector<Entry>* entries) {
  entries->clear();
  entries->resize(directory.remaining() / kEntrySize);
  for (Entry& entry : *entries) ParseEntry(directory, &entry);
}

Status CheckEntries(const std::vector<Entry>& entries, std::uint64_t data_length,
                    std::uint64_t directory_end, const std::string& what) {
  const std::uint64_t end_sector = SectorsFor(data_length);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.size == 0) continue;  // holds no data, so it lies nowhere
    const std::uint64_t start = static_cast<std::uint64_t>(e.offset) * kSectorSize;
    if (start < directory_end ||
        static_cast<std::uint64_t>(e.offset) + e.size > end_sector) {
      return Status::Corruption(what + " is damaged: the data of entry \"" + e.name +
                               "\" lies outside the archive's data",
                           err::kInvalidData);
    }
  }
  return Status::Ok();
}

Status IoError(const std::string& doing, ErrorCode code) {
  return Status::IOError(doing + ": " + DescribeError(code), code);
}

Status ReadAt(File& file, std::uint64_t position, void* buffer, std::size_t size) {
  if (ErrorCode e = file.Seek(position)) return IoError("cannot read the archive", e);
  std::size_t got = 0;
  if (ErrorCode e = file.Read(buffer, size, &got)) return IoError("cannot read the archive", e);
  if (got != size) return IoError("cannot read the archive", err::kHandleEof);
  return Status::Ok();
}

Status WriteAt(File& file, std::uint64_t position, const void* buffer, std::size_t size) {
  if (ErrorCode e = file.Seek(position)) return IoError("cannot write the archive", e);
  if (ErrorCode e = file.Write(buffer, size)) return IoError("cannot write the archive", e);
  return Status::Ok();
}

Status WriteBlock(File& file, std::uint64_t position, std::uint64_t size, const DataSource& source,
                  std::uint64_t* written) {
  const std::uint64_t padded = SectorsFor(size) * kSectorSize;
  std::uint64_t left = padded;
  std::uint64_t data_left = size;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(padded, kChunk)));
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    const std::size_t data = static_cast<std::size_t>(std::min<std::uint64_t>(want, data_left));
    if (data > 0) {
      if (Status s = source(chunk.data(), data); !s) return s;
    }
    std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(data), chunk.begin() + want, 0);
    if (Status s = WriteAt(file, position, chunk.data(), want); !s) return s;
    *written += want;
    position += want;
    left -= want;
    data_left -= data;
  }
  return Status::Ok();
}

Status ReadBlock(File& data, std::uint64_t data_length, const Entry& entry, const DataSink& sink) {
  std::uint64_t position = static_cast<std::uint64_t>(entry.offset) * kSectorSize;
  std::uint64_t left = static_cast<std::uint64_t>(entry.size) * kSectorSize;
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk)));
  while (left > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    const std::uint64_t held =
        position >= data_length ? 0 : std::min<std::uint64_t>(want, data_length - position);
    if (held > 0) {
      if (Status s = ReadAt(data, position, chunk.data(), static_cast<std::size_t>(held)); !s) {
        return s;
      }
    }
    std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(held), chunk.begin() + want, 0);
    if (Status s = sink(chunk.data(), want); !s) return s;
    position += want;
    left -= want;
  }
  return Status::Ok();
}

}  // namespace quillon::img
