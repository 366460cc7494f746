#pragma once

namespace gui {

// Virtual key codes the text input reads.
inline constexpr int kKeyBackspace = 0x08;
inline constexpr int kKeyShift = 0x10;
inline constexpr int kKeyCapsLock = 0x14;
inline constexpr int kKeySpace = 0x20;
inline constexpr int kKeyPad0 = 0x60;
inline constexpr int kKeyPadDecimal = 110;
inline constexpr int kKeyPadMinus = 109;
inline constexpr int kKeyMinus = 189;
inline constexpr int kKeyPeriod = 190;

// True while the key is held (the high bit of its key state).
bool KeyDown(int virtual_key);

// The character the keys held now give in text input, first match wins: space, keypad digits,
// top-row digits (their US-keyboard symbols with Shift), letters (upper case when exactly one
// of Shift and Caps Lock is on), then the keys 180 to 229. 0 when none is held.
char ReadTextCharacter();

// A digit from the top row or keypad, or "." from either period key; 0 when none is held.
char ReadDigitOrPeriod();

}  // namespace gui
