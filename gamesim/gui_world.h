#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamesim/frame/frame_shapes.h"
#include "gamesim/gui_layout.h"
#include "gamesim/options.h"

namespace gamesim {

// What GUI.vt finds of the game: screen, mouse, clock, the standard font, a texture store that
// reads dictionary files, the 2D renderer (recording every primitive with its render states),
// the flush call and the mouse call. Everything lives at the build's addresses.
class GuiWorld {
 public:
  static GuiWorld& Get();

  // Writes the world into the game's range (which must be writable then). False with `error`.
  bool Plant(const GuiLayout& layout, int screen_width, int screen_height, std::string* error);
  // After the game's code is made read-only: the data the game writes stays writable.
  void OpenData();

  // Sets the input of the next frame: the current mouse state becomes the previous one.
  void ApplyInput(const FrameInput& input);
  // Runs the flush call as the game's frame does; returns what was drawn there.
  nlohmann::json RunFlush();
  void SetQuiet(bool quiet) { recorder_.SetQuiet(quiet); }
  // Brief frames list each shape's texture and bounding box only, without its vertices and the
  // render states (a camera run's report stays small enough for the emulated test machine).
  void SetBrief(bool brief) { brief_ = brief; }
  // Runs the flush call without recording (for timing).
  void RunFlushQuietly();

  // The names texture-store slots were added under, in order.
  std::vector<std::string> SlotNames() const;
  std::string MouseCallBytes() const;
  std::string FlushCallBytes() const;
  // The flush call goes elsewhere than to the game's routine.
  bool FlushPatched() const;
  // The last flushed frame as a PNG at `path`.
  bool WriteLastFramePng(const std::string& path) const;

  // The texture store, called by the game's routines (see gui_world.cpp).
  int AddSlot(const char* name);
  char LoadIntoSlot(int slot, const char* path);
  void* SlotEntry(int slot);
  int FindSlot(const char* name);
  void* FindTexture(void* dictionary, const char* name);
  FrameRecorder& recorder() { return recorder_; }
  std::uint64_t texture_lookups() const { return texture_lookups_; }

  // Rasters and textures a plug-in makes itself (the camera's caption), kept in a store slot of
  // their own ("plug-in") so that frames show them. A raster's pixels are written between lock
  // and unlock as the game's 32-bit rasters hold them: blue, green, red, alpha.
  void* CreateRaster(int width, int height);
  std::uint8_t* LockRaster(void* raster);
  void UnlockRaster(void* raster);
  void* CreateTexture(void* raster, const char* name);

 private:
  struct Raster;
  struct Texture;
  struct Dictionary;
  struct Slot;

  std::string TextureName(std::uintptr_t raster) const;

  const GuiLayout* layout_ = nullptr;
  FrameRecorder recorder_;
  std::vector<DrawnShape> last_frame_;
  bool brief_ = false;
  std::uint64_t texture_lookups_ = 0;
  int screen_width_ = 0;
  int screen_height_ = 0;
  std::uint32_t clock_ = 0;
  std::vector<Slot*> slots_;
  std::vector<std::pair<Raster*, std::vector<std::uint8_t>>> locked_;
};

}  // namespace gamesim
