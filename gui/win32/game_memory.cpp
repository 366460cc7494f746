/*
 * Implements the toolkit's view of the game by reading its memory at the selected build's
 * addresses and calling its routines by address. At and Routine reinterpret a 32-bit game address
 * as a variable or as a function pointer. Reads of screen size, mouse, scale and clock go straight
 * to memory. The routine calls and the font metrics copy first check recognised_, so an unknown
 * build gets null, negative or zeroed results instead. Textures come from the game's store: a slot
 * is added, a dictionary file is loaded into it, and the slot's entry yields the dictionary in
 * which textures are found by name.
 */
#include "gui/win32/game_memory.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "gui/win32/code_writes.h"

namespace gui::win32 {
namespace {

template <typename T>
T& At(std::uint32_t address) {
  return *reinterpret_cast<T*>(static_cast<std::uintptr_t>(address));
}

template <typename Function>
Function Routine(std::uint32_t address) {
  return reinterpret_cast<Function>(static_cast<std::uintptr_t>(address));
}

using AddSlot = int(__cdecl*)(const char* name);
using LoadIntoSlot = char(__cdecl*)(int slot, const char* path);
using SlotEntry = void*(__cdecl*)(int slot);
using FindSlot = int(__cdecl*)(const char* name);
using FindNamedTexture = void*(__cdecl*)(void* dictionary, const char* name);

// The store's entry starts with its dictionary.
void* DictionaryOf(void* entry) { return entry != nullptr ? *static_cast<void**>(entry) : nullptr; }

// Five no-ops overwrite the game's 5-byte mouse call while it is disabled. Re-enabling writes back
// the build's saved bytes of the same length.
constexpr std::uint8_t kNops[5] = {0x90, 0x90, 0x90, 0x90, 0x90};

}  // namespace

// These are volatile reads, so each call sees the value the game last stored rather than one the
// compiler kept.
int GameMemory::ScreenWidth() { return At<volatile std::int32_t>(addresses_->screen_width); }
int GameMemory::ScreenHeight() { return At<volatile std::int32_t>(addresses_->screen_height); }

bool GameMemory::LeftButtonDown() { return At<volatile std::uint8_t>(addresses_->mouse_state) != 0; }

bool GameMemory::PreviousLeftButtonDown() {
  return At<volatile std::uint8_t>(addresses_->previous_mouse_left_button) != 0;
}

float GameMemory::MouseDeltaX() {
  return At<volatile float>(addresses_->mouse_state + kMouseDeltaXOffset);
}

float GameMemory::MouseDeltaY() {
  return At<volatile float>(addresses_->mouse_state + kMouseDeltaYOffset);
}

void GameMemory::ZeroMouseDeltas() {
  At<volatile float>(addresses_->mouse_state + kMouseDeltaXOffset) = 0;
  At<volatile float>(addresses_->mouse_state + kMouseDeltaYOffset) = 0;
}

float GameMemory::MouseScale() { return At<volatile float>(addresses_->mouse_scale); }
std::uint32_t GameMemory::Clock() { return At<volatile std::uint32_t>(addresses_->clock); }
// GetKeyState sets the high bit while the key is down and the low bit when it is toggled.
short GameMemory::KeyState(int virtual_key) { return GetKeyState(virtual_key); }

// The game's loader is given only a file that is there: what it does with a missing one is the
// game's business, and a missing file simply means no dictionary.
void* GameMemory::LoadDictionary(const std::string& path, const char* name) {
  // An unknown build loads nothing.
  if (!recognised_) return nullptr;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing path or a directory yields null without reaching the game's loader.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return nullptr;
  }
  const int slot = Routine<AddSlot>(addresses_->texture_store_add_slot)(name);
  // A negative slot means the store returned no slot.
  if (slot < 0) return nullptr;
  // The loader's result is not checked. The dictionary is taken from the slot's entry, and is null
  // when the entry is null.
  Routine<LoadIntoSlot>(addresses_->texture_store_load_dictionary)(slot, path.c_str());
  return DictionaryOf(Routine<SlotEntry>(addresses_->texture_store_entry)(slot));
}

void* GameMemory::FindTexture(void* dictionary, const char* name) {
  if (!recognised_ || dictionary == nullptr) return nullptr;
  return Routine<FindNamedTexture>(addresses_->find_named_texture)(dictionary, name);
}

void* GameMemory::StandardFontDictionary() {
  if (!recognised_) return nullptr;
  // The standard font is looked up in the store by the slot name "fonts" rather than loaded.
  const int slot = Routine<FindSlot>(addresses_->texture_store_find_slot)("fonts");
  if (slot < 0) return nullptr;
  return DictionaryOf(Routine<SlotEntry>(addresses_->texture_store_font_entry)(slot));
}

void GameMemory::StandardFontMetrics(std::uint8_t (&metrics)[210]) {
  // An unknown build gets all-zero metrics instead of a copy from the table's address.
  if (!recognised_) {
    std::memset(metrics, 0, sizeof metrics);
    return;
  }
  std::memcpy(metrics,
              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(
                  addresses_->standard_font_metrics)),
              sizeof metrics);
}

bool GameMemory::ReadFile(const std::string& path, std::string* contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string text;
  // The file is read in 4 KB chunks until fread returns 0, either at end of file or on error.
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // ferror tells a read error apart from end of file. On error, contents is left unchanged, while
  // an empty file succeeds with empty contents.
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (ok) *contents = std::move(text);
  return ok;
}

void GameMemory::SetGameMouseCallDisabled(bool disabled) {
  WriteCode(addresses_->mouse_call, disabled ? kNops : addresses_->mouse_call_bytes,
            sizeof kNops);
}

}  // namespace gui::win32
