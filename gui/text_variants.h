#pragma once

namespace gui {

// A text kept in two variants (index 0 and 1), each a heap copy or null. Index -1 sets both;
// a null text frees both; an index above 1 is ignored.
struct TextVariants {
  char* variant[2] = {nullptr, nullptr};

  void Set(const char* text, int index);
  void Free(int index);
  // The variant a root draws; never null ("" when unset).
  char* Get(int index) const;
};

}  // namespace gui
