#pragma once
#include <algorithm>
#include <string>

#include "installer/package/action_manager.h"
#include "installer/util/text.h"

namespace quillon {

// The archive actions share the manager's backed-up list: an entry whose first change in this
// run already has its reverse record gets no second one, which would save this run's own data
// as the original. Keys are the archive's full path followed by the entry name, case ignored.
inline std::string ArchiveEntryKey(const std::string& full_path, const std::string& name) {
  return full_path + name;
}

inline bool EntryChangedInRun(TWMActionManager& m, const std::string& key) {
  const std::vector<std::string>& saved = m.BackedUpList();
  return std::any_of(saved.begin(), saved.end(),
                     [&](const std::string& line) { return EqualsIgnoreCase(line, key); });
}

}  // namespace quillon
