#include "gui/keyboard.h"

#include "gui/game.h"

namespace gui {
namespace {

constexpr char kShiftedDigits[] = ")!@#$%^&*(";

struct Punctuation {
  int key;
  char plain;
  char shifted;
};

constexpr Punctuation kPunctuation[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},  {190, '.', '>'},
    {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'},
    {222, '\'', '"'},
};

bool Toggled(int virtual_key) { return (CurrentGame().KeyState(virtual_key) & 1) != 0; }

}  // namespace

bool KeyDown(int virtual_key) {
  return (static_cast<unsigned short>(CurrentGame().KeyState(virtual_key)) & 0x8000u) != 0;
}

char ReadTextCharacter() {
  const bool shift = KeyDown(kKeyShift);
  if (KeyDown(kKeySpace)) return ' ';
  for (int digit = 0; digit <= 9; ++digit) {
    if (KeyDown(kKeyPad0 + digit)) return static_cast<char>('0' + digit);
  }
  for (int digit = 0; digit <= 9; ++digit) {
    if (KeyDown('0' + digit)) return shift ? kShiftedDigits[digit] : static_cast<char>('0' + digit);
  }
  const bool upper = shift != Toggled(kKeyCapsLock);
  for (int letter = 'A'; letter <= 'Z'; ++letter) {
    if (KeyDown(letter)) return static_cast<char>(upper ? letter : letter - 'A' + 'a');
  }
  for (int key = 180; key <= 229; ++key) {
    if (!KeyDown(key)) continue;
    for (const Punctuation& p : kPunctuation) {
      if (p.key == key) return shift ? p.shifted : p.plain;
    }
    return static_cast<char>(key);
  }
  return 0;
}

char ReadDigitOrPeriod() {
  for (int digit = 0; digit <= 9; ++digit) {
    if (KeyDown('0' + digit) || KeyDown(kKeyPad0 + digit)) return static_cast<char>('0' + digit);
  }
  if (KeyDown(kKeyPeriod) || KeyDown(kKeyPadDecimal)) return '.';
  return 0;
}

}  // namespace gui
