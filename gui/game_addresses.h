#pragma once
#include <cstdint>

namespace gui {

// Every game address the toolkit uses, per game build.
struct GameAddresses {
  int version;
  std::uint32_t screen_width;
  std::uint32_t screen_height;
  // Left button byte first; delta x 12 bytes in, delta y 16 bytes in (floats).
  std::uint32_t mouse_state;
  std::uint32_t previous_mouse_left_button;
  std::uint32_t mouse_scale;
  std::uint32_t clock;
  // The call the flush is put in front of, and the routine it called.
  std::uint32_t flush_call;
  std::uint32_t flush_routine;
  // The game's mouse call, disabled while the cursor is in use, and its five bytes.
  std::uint32_t mouse_call;
  std::uint8_t mouse_call_bytes[5];
  std::uint32_t texture_store_add_slot;
  std::uint32_t texture_store_load_dictionary;
  std::uint32_t texture_store_entry;
  std::uint32_t texture_store_find_slot;
  std::uint32_t texture_store_font_entry;
  std::uint32_t find_named_texture;
  std::uint32_t draw_primitive;
  // Holds the engine record's address; its render-state setter sits 32 bytes into the record.
  std::uint32_t engine_record;
  std::uint32_t standard_font_metrics;
};

inline constexpr std::uint32_t kEngineRenderStateSetterOffset = 32;
inline constexpr std::uint32_t kMouseDeltaXOffset = 12;
inline constexpr std::uint32_t kMouseDeltaYOffset = 16;

// The game's build probe (as the loader reads it) and the value build 3 shows once its code is
// final.
inline constexpr std::uint32_t kVersionProbe = 0x0052B730;
inline constexpr std::uint32_t kVersion3FinalProbe = 0xA301C083;

// The addresses of build 2 or 3; any other version gets build 1's.
const GameAddresses& AddressesFor(int version);

}  // namespace gui
