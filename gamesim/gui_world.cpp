#include "gamesim/gui_world.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>

#include "gamesim/frame/rasteriser.h"
#include "gamesim/game_space.h"
#include "gamesim/planting.h"
#include "gamesim/recorder.h"
#include "gamesim/site_call.h"
#include "gui/font_file.h"
#include "gui/skin/default_skin.h"
#include "gui/txd/txd.h"

namespace gamesim {

// The game's texture objects start with their raster; store entries with their dictionary.
struct GuiWorld::Raster {
  txd::Texture image;
};
struct GuiWorld::Texture {
  Raster* raster;
  std::string name;
};
struct GuiWorld::Dictionary {
  std::vector<Texture*> textures;
};
struct GuiWorld::Slot {
  Dictionary* dictionary;
  std::string name;
};

namespace {

constexpr int kFlushRoutineId = 100;
constexpr std::uint32_t kFlushObject = 0x00C1F000;
constexpr std::uint32_t kFrameMs = 16;
constexpr float kMouseScale = 0.0025f;

struct EngineRecord {
  void* unused[8];
  void* set_render_state;
};
EngineRecord g_engine{};

std::string HexOf(const std::uint8_t* bytes, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    char part[4];
    std::snprintf(part, sizeof part, "%s%02X", i ? " " : "", bytes[i]);
    text += part;
  }
  return text;
}

// Texture names compare ignoring ASCII case, as the game's lookup does. The toolkit looks its
// textures up by name every frame: the comparison is made here rather than through the C
// runtime's, whose call cost under Wine would be counted as the toolkit's.
bool SameName(const std::string& a, const char* b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return i == a.size() && b[i] == '\0';
}

}  // namespace
}  // namespace gamesim

// The game's routines, reached by jumps planted at their addresses.
extern "C" {
int __cdecl gamesim_add_slot(const char* name) { return gamesim::GuiWorld::Get().AddSlot(name); }
char __cdecl gamesim_load_into_slot(int slot, const char* path) {
  return gamesim::GuiWorld::Get().LoadIntoSlot(slot, path);
}
void* __cdecl gamesim_slot_entry(int slot) { return gamesim::GuiWorld::Get().SlotEntry(slot); }
int __cdecl gamesim_find_slot(const char* name) { return gamesim::GuiWorld::Get().FindSlot(name); }
void* __cdecl gamesim_find_texture(void* dictionary, const char* name) {
  return gamesim::GuiWorld::Get().FindTexture(dictionary, name);
}
int __cdecl gamesim_draw_primitive(int type, const gamesim::ScreenVertex* vertices, int count) {
  gamesim::GuiWorld::Get().recorder().DrawPrimitive(type, vertices, count);
  return 1;
}
int __cdecl gamesim_set_render_state(int state, std::uintptr_t value) {
  gamesim::GuiWorld::Get().recorder().SetRenderState(state, value);
  return 1;
}
}

namespace gamesim {

GuiWorld& GuiWorld::Get() {
  static GuiWorld world;
  return world;
}

bool GuiWorld::Plant(const GuiLayout& layout, int screen_width, int screen_height,
                     std::string* error) {
  layout_ = &layout;
  screen_width_ = screen_width;
  screen_height_ = screen_height;
  PokeValue<std::int32_t>(layout.screen_width, screen_width);
  PokeValue<std::int32_t>(layout.screen_height, screen_height);
  PokeValue<float>(layout.mouse_scale, kMouseScale);
  clock_ = 5000;
  PokeValue<std::uint32_t>(layout.clock, clock_);
  // The standard font's widths, from the same metrics file our own font ships with.
  std::uint8_t metrics[kFontMetricsSize] = {};
  if (!gui::ParseFontMetrics(gui::skin::FontMetricsFile(), metrics)) {
    if (error != nullptr) *error = "the toolkit's own font metrics do not parse";
    return false;
  }
  Poke(layout.font_metrics, metrics, sizeof metrics);
  Poke(layout.mouse_call, layout.mouse_call_bytes, sizeof layout.mouse_call_bytes);
  PlantRecordedCall(layout.flush_call, layout.flush_routine, kFlushRoutineId);
  PlantJump(layout.add_slot, reinterpret_cast<const void*>(&gamesim_add_slot));
  PlantJump(layout.load_into_slot, reinterpret_cast<const void*>(&gamesim_load_into_slot));
  PlantJump(layout.slot_entry, reinterpret_cast<const void*>(&gamesim_slot_entry));
  PlantJump(layout.font_slot_entry, reinterpret_cast<const void*>(&gamesim_slot_entry));
  PlantJump(layout.find_slot, reinterpret_cast<const void*>(&gamesim_find_slot));
  PlantJump(layout.find_texture, reinterpret_cast<const void*>(&gamesim_find_texture));
  PlantJump(layout.draw_primitive, reinterpret_cast<const void*>(&gamesim_draw_primitive));
  g_engine.set_render_state = reinterpret_cast<void*>(&gamesim_set_render_state);
  PokeValue<std::uint32_t>(layout.engine_record,
                           static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&g_engine)));

  // The game's own font dictionary, with our font standing in for the game's.
  const int fonts = AddSlot("fonts");
  auto* raster = new Raster{gui::skin::FontTexture()};
  slots_[fonts]->dictionary->textures.push_back(new Texture{raster, "font1"});
  if (error != nullptr) error->clear();
  return true;
}

void GuiWorld::OpenData() {
  for (std::uint32_t address :
       {layout_->screen_width, layout_->mouse_state, layout_->previous_mouse_left_button,
        layout_->mouse_scale, layout_->clock, layout_->engine_record, layout_->font_metrics}) {
    Protect(address, 0x100, PAGE_READWRITE);
  }
}

void GuiWorld::ApplyInput(const FrameInput& input) {
  const std::uint8_t left_now = PeekValue<std::uint8_t>(layout_->mouse_state);
  PokeValue<std::uint8_t>(layout_->previous_mouse_left_button, left_now);
  PokeValue<std::uint8_t>(layout_->mouse_state, input.left ? 1 : 0);
  PokeValue<float>(layout_->mouse_state + 12, input.delta_x);
  PokeValue<float>(layout_->mouse_state + 16, input.delta_y);
  clock_ += kFrameMs;
  PokeValue<std::uint32_t>(layout_->clock, clock_);
  BYTE keys[256] = {};
  for (int key : input.keys) {
    if (key > 0 && key < 256) keys[key] = 0x80;
  }
  SetKeyboardState(keys);
}

std::string GuiWorld::TextureName(std::uintptr_t raster) const {
  if (raster == 0) return std::string();
  for (const Slot* slot : slots_) {
    for (const Texture* texture : slot->dictionary->textures) {
      if (reinterpret_cast<std::uintptr_t>(texture->raster) == raster) {
        return slot->name + "/" + texture->name;
      }
    }
  }
  return "unknown raster " + Hex(static_cast<std::uint32_t>(raster));
}

nlohmann::json GuiWorld::RunFlush() {
  recorder_.Clear();
  std::vector<std::string> events;
  Recorder::Get().CaptureInto(&events);
  SiteCall call{layout_->flush_call, kFlushObject};
  CallSite(call);
  Recorder::Get().CaptureInto(nullptr);
  last_frame_ = recorder_.shapes();

  nlohmann::json shapes = nlohmann::json::array();
  if (brief_) {
    for (const DrawnShape& shape : last_frame_) {
      float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
      for (const ScreenVertex& v : shape.vertices) {
        box[0] = std::min(box[0], v.x);
        box[1] = std::min(box[1], v.y);
        box[2] = std::max(box[2], v.x);
        box[3] = std::max(box[3], v.y);
      }
      shapes.push_back({{"texture", TextureName(shape.raster)}, {"box", box}});
    }
    return {{"events", events}, {"shapes", shapes}, {"mouse_call", MouseCallBytes()}};
  }
  for (const DrawnShape& shape : last_frame_) {
    nlohmann::json vertices = nlohmann::json::array();
    for (const ScreenVertex& v : shape.vertices) {
      vertices.push_back({v.x, v.y, v.z, v.rhw, Hex(v.color), v.u, v.v});
    }
    shapes.push_back({{"type", shape.type},
                      {"texture", TextureName(shape.raster)},
                      {"vertex_alpha", shape.vertex_alpha},
                      {"source_blend", shape.source_blend},
                      {"destination_blend", shape.destination_blend},
                      {"filter", shape.filter},
                      {"vertices", vertices}});
  }
  nlohmann::json states = nlohmann::json::array();
  for (const StateChange& change : recorder_.states()) {
    if (change.state == kTextureRaster) {
      states.push_back({change.state, TextureName(change.value)});
    } else {
      states.push_back({change.state, change.value});
    }
  }
  return {{"events", events},
          {"eax", Hex(call.eax)},
          {"kept_registers", call.KeptRegisters()},
          {"shapes", shapes},
          {"states", states},
          {"mouse_call", MouseCallBytes()}};
}

void GuiWorld::RunFlushQuietly() {
  SiteCall call{layout_->flush_call, kFlushObject};
  CallSite(call);
}

std::vector<std::string> GuiWorld::SlotNames() const {
  std::vector<std::string> names;
  for (const Slot* slot : slots_) names.push_back(slot->name);
  return names;
}

std::string GuiWorld::MouseCallBytes() const {
  std::uint8_t bytes[5];
  Peek(layout_->mouse_call, bytes, sizeof bytes);
  return HexOf(bytes, 5);
}

std::string GuiWorld::FlushCallBytes() const {
  std::uint8_t bytes[5];
  Peek(layout_->flush_call, bytes, sizeof bytes);
  return HexOf(bytes, 5);
}

bool GuiWorld::FlushPatched() const {
  const std::uint32_t displacement = PeekValue<std::uint32_t>(layout_->flush_call + 1);
  return layout_->flush_call + 5 + displacement != layout_->flush_routine;
}

bool GuiWorld::WriteLastFramePng(const std::string& path) const {
  std::deque<RasterImage> images;
  const Picture picture =
      Rasterise(last_frame_, screen_width_, screen_height_,
                [this, &images](std::uintptr_t raster) -> const RasterImage* {
                  // Only rasters of this store are read; anything else is drawn untextured.
                  if (TextureName(raster).find('/') == std::string::npos) return nullptr;
                  const auto* r = reinterpret_cast<const Raster*>(raster);
                  images.push_back({r->image.width, r->image.height, r->image.rgba.data(), true});
                  return &images.back();
                });
  return WritePng(picture, path);
}

void* GuiWorld::CreateRaster(int width, int height) {
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  auto* raster = new Raster{};
  raster->image.name = "raster";
  raster->image.width = width;
  raster->image.height = height;
  raster->image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return raster;
}

std::uint8_t* GuiWorld::LockRaster(void* raster) {
  if (raster == nullptr) return nullptr;
  auto* r = static_cast<Raster*>(raster);
  for (auto& [held, pixels] : locked_) {
    if (held == r) return pixels.data();
  }
  locked_.push_back({r, std::vector<std::uint8_t>(r->image.rgba.size())});
  return locked_.back().second.data();
}

void GuiWorld::UnlockRaster(void* raster) {
  for (auto it = locked_.begin(); it != locked_.end(); ++it) {
    if (it->first != raster) continue;
    std::vector<std::uint8_t>& rgba = it->first->image.rgba;
    const std::vector<std::uint8_t>& bgra = it->second;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
      rgba[i] = bgra[i + 2];
      rgba[i + 1] = bgra[i + 1];
      rgba[i + 2] = bgra[i];
      rgba[i + 3] = bgra[i + 3];
    }
    locked_.erase(it);
    return;
  }
}

void* GuiWorld::CreateTexture(void* raster, const char* name) {
  if (raster == nullptr) return nullptr;
  int slot = FindSlot("plug-in");
  if (slot < 0) slot = AddSlot("plug-in");
  auto* texture = new Texture{static_cast<Raster*>(raster), name != nullptr ? name : ""};
  slots_[slot]->dictionary->textures.push_back(texture);
  return texture;
}

int GuiWorld::AddSlot(const char* name) {
  slots_.push_back(new Slot{new Dictionary{}, name != nullptr ? name : ""});
  return static_cast<int>(slots_.size()) - 1;
}

char GuiWorld::LoadIntoSlot(int slot, const char* path) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size()) || path == nullptr) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(file);
  std::vector<txd::Texture> textures;
  std::string error;
  if (!txd::ReadDictionary(bytes.data(), bytes.size(), &textures, &error)) return 0;
  for (txd::Texture& texture : textures) {
    const std::string name = texture.name;
    slots_[slot]->dictionary->textures.push_back(new Texture{new Raster{std::move(texture)}, name});
  }
  return 1;
}

void* GuiWorld::SlotEntry(int slot) {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[slot];
}

int GuiWorld::FindSlot(const char* name) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (name != nullptr && SameName(slots_[i]->name, name)) return static_cast<int>(i);
  }
  return -1;
}

void* GuiWorld::FindTexture(void* dictionary, const char* name) {
  ++texture_lookups_;
  if (dictionary == nullptr || name == nullptr) return nullptr;
  for (Texture* texture : static_cast<Dictionary*>(dictionary)->textures) {
    if (SameName(texture->name, name)) return texture;
  }
  return nullptr;
}

}  // namespace gamesim
