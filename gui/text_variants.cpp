#include "gui/text_variants.h"

#include <cstring>

namespace gui {
namespace {

char* Copy(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

void TextVariants::Free(int index) {
  delete[] variant[index];
  variant[index] = nullptr;
}

void TextVariants::Set(const char* text, int index) {
  if (text == nullptr) {
    Free(0);
    Free(1);
    return;
  }
  if (index < -1 || index > 1) return;
  for (int i = 0; i < 2; ++i) {
    if (index != -1 && index != i) continue;
    char* copy = Copy(text);
    Free(i);
    variant[i] = copy;
  }
}

char* TextVariants::Get(int index) const {
  static char empty[] = "";
  if (index < 0 || index > 1 || variant[index] == nullptr) return empty;
  return variant[index];
}

}  // namespace gui
