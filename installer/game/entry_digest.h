#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "installer/game/img/img_format.h"
#include "installer/package/action_manager.h"
#include "installer/util/status.h"

namespace quillon {

// What an import left in an archive entry. The reverse record that undoes the import carries it,
// so that an uninstaller meeting an archive changed since the install puts back only the entries
// still as the install left them: another mod may have replaced the same entry since, and that
// entry is not this uninstaller's to overwrite or remove.
struct EntryDigest {
  std::uint32_t size = 0;  // bytes of data; the entry holds them in whole sectors
  std::uint32_t crc = 0;   // CRC-32C of those bytes
  bool operator==(const EntryDigest&) const = default;
};

using EntryReader = std::function<Status(const img::Entry&, const img::DataSink&)>;

// The digest of the first `size` bytes of `entry`; none when the entry's sectors do not fit
// exactly that many bytes (it cannot hold them).
Status DigestOfEntry(const img::Entry& entry, std::uint32_t size, const EntryReader& read,
                     std::optional<EntryDigest>* digest);

// While an install writes its uninstaller: the reverse record of the entry `key` (see
// ArchiveEntryKey) starts at `record_at` in the uninstaller; WriteEntryDigest writes into it
// what the last import of this run left in the entry.
void RememberEntryRecord(TWMActionManager& m, const std::string& key, std::uint64_t record_at);
Status WriteEntryDigest(TWMActionManager& m, const std::string& key, const EntryDigest& digest);

}  // namespace quillon
