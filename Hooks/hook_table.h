#pragma once
#include <cstdint>

namespace hooks {

// Hook point ids that plug-ins pass to AddHook are 1 to 8; these are the ones with a role of
// their own at the site they share or in what their callbacks receive.
inline constexpr std::int32_t kPointBeforeMember = 4;
inline constexpr std::int32_t kPointAfterMember = 5;
inline constexpr std::int32_t kPointObject = 8;

inline constexpr int kHookTableSize = 1000;

using PlainCallback = void (*)();
using ObjectCallback = void (*)(void* object);

struct HookEntry {
  void* callback;  // null while the entry is free
  std::int32_t point;
};

// Callbacks in registration order. Entries are only ever appended, so every entry after the first
// free one is free too: both the search for a free entry and the dispatch passes stop there.
class HookTable {
 public:
  void Clear();
  // Takes the first free entry; a registration on a full table is dropped. The point id is not
  // checked: an id no site dispatches takes an entry and is never called.
  void Add(std::int32_t point, void* callback);

  template <class Call>
  void ForEach(std::int32_t point, Call&& call) const {
    for (const HookEntry& entry : entries_) {
      if (entry.callback == nullptr) return;
      if (entry.point == point) call(entry.callback);
    }
  }

  const HookEntry& entry(int index) const { return entries_[index]; }

 private:
  HookEntry entries_[kHookTableSize];
};

void RunCallbacks(const HookTable& table, std::int32_t point);
void RunObjectCallbacks(const HookTable& table, std::int32_t point, void* object);

// The order of callbacks and hooked routine at each kind of site. `routine` calls the game's
// routine; for the member routines it passes the object on.
template <class Routine>
auto CallbacksThenRoutine(const HookTable& table, std::int32_t point, Routine&& routine) {
  RunCallbacks(table, point);
  return routine();
}

template <class Routine>
void AroundRoutine(const HookTable& table, Routine&& routine) {
  RunCallbacks(table, kPointBeforeMember);
  routine();
  RunCallbacks(table, kPointAfterMember);
}

template <class Routine>
void RoutineThenCallbacks(const HookTable& table, std::int32_t point, Routine&& routine) {
  routine();
  RunCallbacks(table, point);
}

template <class Routine>
void RoutineThenObjectCallbacks(const HookTable& table, void* object, Routine&& routine) {
  routine();
  RunObjectCallbacks(table, kPointObject, object);
}

}  // namespace hooks
