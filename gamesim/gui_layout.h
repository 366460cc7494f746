#pragma once
#include <cstdint>

namespace gamesim {

// The game as GUI.vt expects to find it, written from the game's side (the simulator's own copy
// of the addresses: a wrong entry in the toolkit's table shows up as something not found).
struct GuiLayout {
  int version;
  std::uint32_t screen_width;
  std::uint32_t screen_height;
  std::uint32_t mouse_state;  // left button byte; delta x at +12, delta y at +16 (floats)
  std::uint32_t previous_mouse_left_button;
  std::uint32_t mouse_scale;
  std::uint32_t clock;
  std::uint32_t flush_call;     // the E8 instruction
  std::uint32_t flush_routine;
  std::uint32_t mouse_call;     // five bytes of a call, never run by the simulator
  std::uint8_t mouse_call_bytes[5];
  std::uint32_t add_slot;
  std::uint32_t load_into_slot;
  std::uint32_t slot_entry;
  std::uint32_t find_slot;
  std::uint32_t font_slot_entry;
  std::uint32_t find_texture;
  std::uint32_t draw_primitive;
  std::uint32_t engine_record;  // holds the record's address; the state setter is at +32
  std::uint32_t font_metrics;
};

// Build 1, 2 or 3's layout; build 1's for anything else (the unrecognised executable is build
// 1's code).
const GuiLayout& FindGuiLayout(int version);

}  // namespace gamesim
