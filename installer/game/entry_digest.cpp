#include "installer/game/entry_digest.h"

#include <map>

#include "installer/game/img_record.h"
#include "installer/util/crc32c.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

constexpr char kRecordPositions[] = "archive entry records";
using RecordPositions = std::map<std::string, std::uint64_t>;  // by upper-cased key

}  // namespace

Status DigestOfEntry(const img::Entry& entry, std::uint32_t size, const EntryReader& read,
                     std::optional<EntryDigest>* digest) {
  digest->reset();
  const std::uint64_t sectors = (static_cast<std::uint64_t>(size) + img::kSectorSize - 1) /
                                img::kSectorSize;
  if (entry.size != sectors) return Status::Ok();
  std::uint32_t crc = 0;
  std::uint64_t left = size;
  Status s = read(entry, [&](const std::uint8_t* data, std::size_t n) {
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, n));
    crc = Crc32cExtend(crc, data, take);
    left -= take;
    return Status::Ok();
  });
  if (s) *digest = EntryDigest{size, crc};
  return s;
}

void RememberEntryRecord(TWMActionManager& m, const std::string& key, std::uint64_t record_at) {
  m.RunState<RecordPositions>(kRecordPositions)[UpperCase(key)] = record_at;
}

Status WriteEntryDigest(TWMActionManager& m, const std::string& key, const EntryDigest& digest) {
  File* out = m.UninstallerFile();
  if (out == nullptr) return Status::Ok();
  const RecordPositions& positions = m.RunState<RecordPositions>(kRecordPositions);
  const auto found = positions.find(UpperCase(key));
  if (found == positions.end()) return Status::Ok();
  ImgFileRecord::InstalledField field;
  ImgFileRecord::EncodeInstalled(digest.size, digest.crc, &field);
  const std::uint64_t end = out->Position();
  ErrorCode e = out->Seek(found->second + ImgFileRecord::kReservedOffset);
  if (e == err::kSuccess) e = out->Write(field.data(), field.size());
  const ErrorCode back = out->Seek(end);
  if (e == err::kSuccess) e = back;
  if (e != err::kSuccess) {
    return Status::IOError("cannot write the uninstaller: " + DescribeError(e), e);
  }
  return Status::Ok();
}

}  // namespace quillon
