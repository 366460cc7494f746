#include "Hooks/hook_table.h"

namespace hooks {

void HookTable::Clear() {
  for (HookEntry& entry : entries_) entry = HookEntry{nullptr, 0};
}

void HookTable::Add(std::int32_t point, void* callback) {
  for (HookEntry& entry : entries_) {
    if (entry.callback == nullptr) {
      entry = HookEntry{callback, point};
      return;
    }
  }
}

void RunCallbacks(const HookTable& table, std::int32_t point) {
  table.ForEach(point, [](void* callback) { reinterpret_cast<PlainCallback>(callback)(); });
}

void RunObjectCallbacks(const HookTable& table, std::int32_t point, void* object) {
  table.ForEach(point,
                [object](void* callback) { reinterpret_cast<ObjectCallback>(callback)(object); });
}

}  // namespace hooks
