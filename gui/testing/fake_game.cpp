#include "gui/testing/fake_game.h"

#include <cstring>
#include <string_view>

#include "gui/cursor.h"
#include "gui/gui.h"

namespace gui::testing {

FakeGame::FakeGame() {
  for (int i = 0; i < 210; ++i) standard_metrics[i] = static_cast<std::uint8_t>(10 + i % 20);
  standard_metrics[208] = 12;
  fonts_dictionary.name = "fonts";
  fonts_dictionary.textures["font1"] =
      std::make_unique<FakeTexture>(FakeTexture{reinterpret_cast<void*>(0xF0A71), "font1"});
}

short FakeGame::KeyState(int virtual_key) {
  short state = 0;
  if (keys_down.count(virtual_key) != 0) state = static_cast<short>(0x8000);
  if (keys_toggled.count(virtual_key) != 0) state = static_cast<short>(state | 1);
  return state;
}

void FakeGame::AddDictionaryFile(const std::string& path, const std::vector<std::string>& names) {
  dictionary_files_[path] = names;
}

void* FakeGame::LoadDictionary(const std::string& path, const char* name) {
  load_calls.push_back(path + "|" + name);
  auto dictionary = std::make_unique<FakeDictionary>();
  dictionary->name = name;
  const auto file = dictionary_files_.find(path);
  if (file == dictionary_files_.end()) {
    const auto real = files.find(path);
    std::vector<txd::Texture> textures;
    std::string error;
    if (real == files.end() ||
        !txd::ReadDictionary(reinterpret_cast<const std::uint8_t*>(real->second.data()),
                             real->second.size(), &textures, &error)) {
      return nullptr;
    }
    for (txd::Texture& texture : textures) {
      rasters_.push_back(std::make_unique<txd::Texture>(std::move(texture)));
      const std::string texture_name = rasters_.back()->name;
      dictionary->textures[texture_name] =
          std::make_unique<FakeTexture>(FakeTexture{rasters_.back().get(), texture_name});
    }
    loaded.push_back(std::move(dictionary));
    return loaded.back().get();
  }
  std::uintptr_t raster = 0x1000 * (loaded.size() + 1);
  for (const std::string& texture : file->second) {
    dictionary->textures[texture] = std::make_unique<FakeTexture>(
        FakeTexture{reinterpret_cast<void*>(++raster), texture});
  }
  loaded.push_back(std::move(dictionary));
  return loaded.back().get();
}

void* FakeGame::FindTexture(void* dictionary, const char* name) {
  auto* d = static_cast<FakeDictionary*>(dictionary);
  const auto found = d->textures.find(std::string_view(name));
  return found == d->textures.end() ? nullptr : found->second.get();
}

const txd::Texture* FakeGame::RasterPixels(std::uintptr_t raster) const {
  for (const auto& pixels : rasters_) {
    if (reinterpret_cast<std::uintptr_t>(pixels.get()) == raster) return pixels.get();
  }
  return nullptr;
}

FakeTexture* FakeGame::Texture(const std::string& dictionary, const std::string& name) {
  for (auto& d : loaded) {
    if (d->name == dictionary) return static_cast<FakeTexture*>(FindTexture(d.get(), name.c_str()));
  }
  return nullptr;
}

void FakeGame::StandardFontMetrics(std::uint8_t (&metrics)[210]) {
  std::memcpy(metrics, standard_metrics, sizeof standard_metrics);
}

bool FakeGame::ReadFile(const std::string& path, std::string* contents) {
  const auto file = files.find(path);
  if (file == files.end()) return false;
  *contents = file->second;
  return true;
}

void FakeGame::SetGameMouseCallDisabled(bool disabled) { mouse_call_writes.push_back(disabled); }

void FakeGame::NextFrame(bool left, float dx, float dy) {
  previous_left_down = left_down;
  left_down = left;
  delta_x = dx;
  delta_y = dy;
}

void RecordingDevice::SetRenderState(int state, std::uintptr_t value) {
  record.states.push_back({state, value});
  current_[state] = value;
}

void RecordingDevice::DrawPrimitive(int type, GUIVertex* vertices, int count) {
  record.draws.push_back({type, std::vector<GUIVertex>(vertices, vertices + count), current_[1],
                          current_[12], current_[10], current_[11], current_[9]});
}

GuiFixture::GuiFixture() {
  SetGame(&game);
  SetLibraryFolder("C:\\game\\");
  GUI::GameVersion = 1;
  GUI::Init();
  ResetCursor();
  ClearQueue();
}

GuiFixture::~GuiFixture() {
  ClearQueue();
  ResetCursor();
  GUI::Init();
  SetGame(nullptr);
}

std::string FontFileText(int width, int space_width) {
  std::string text = "# a test font\n\n[PROP]\n";
  for (int row = 0; row < 26; ++row) {
    for (int i = 0; i < 8; ++i) text += std::to_string(width) + (i < 7 ? "  " : "\n");
  }
  text += "[REPLACEMENT_SPACE_CHAR]\n" + std::to_string(space_width) + "\n[UNPROP]\n7\n";
  return text;
}

}  // namespace gui::testing

namespace gui::testing {

std::vector<QueuedShape> TakeShapes() {
  std::vector<QueuedShape> shapes;
  for (int i = 0; i < QueuedShapeCount(); ++i) shapes.push_back(QueuedShapeAt(i));
  ClearQueue();
  return shapes;
}

ShapeRect RectOf(const QueuedShape& s) {
  return {s.vertices[0].x, s.vertices[0].y, s.vertices[2].x, s.vertices[2].y,
          s.vertices[0].u, s.vertices[0].v, s.vertices[2].u, s.vertices[2].v};
}

void RunFrame() {
  GUI::Process();
  GUI::Render();
}

}  // namespace gui::testing
