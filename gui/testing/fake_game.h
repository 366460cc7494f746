#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/draw_queue.h"
#include "gui/game.h"
#include "gui/txd/txd.h"

namespace gui::testing {

// A texture as the game keeps it: its first field is its raster.
struct FakeTexture {
  void* raster;
  std::string name;
};

struct FakeDictionary {
  std::string name;
  std::map<std::string, std::unique_ptr<FakeTexture>, std::less<>> textures;
};

// A game in memory: screen, mouse, clock, keys, files and texture dictionaries, and a record of
// what the toolkit did to it.
class FakeGame : public Game {
 public:
  FakeGame();

  void SelectVersion(int version) override { selected_version = version; }
  int ScreenWidth() override { return screen_width; }
  int ScreenHeight() override { return screen_height; }
  bool LeftButtonDown() override { return left_down; }
  bool PreviousLeftButtonDown() override { return previous_left_down; }
  float MouseDeltaX() override { return delta_x; }
  float MouseDeltaY() override { return delta_y; }
  void ZeroMouseDeltas() override { delta_x = delta_y = 0; }
  float MouseScale() override { return mouse_scale; }
  std::uint32_t Clock() override { return clock; }
  short KeyState(int virtual_key) override;
  void* LoadDictionary(const std::string& path, const char* name) override;
  void* FindTexture(void* dictionary, const char* name) override;
  void* StandardFontDictionary() override { return &fonts_dictionary; }
  void StandardFontMetrics(std::uint8_t (&metrics)[210]) override;
  bool ReadFile(const std::string& path, std::string* contents) override;
  void SetGameMouseCallDisabled(bool disabled) override;

  // A dictionary file that LoadDictionary finds at `path`, holding textures of these names.
  // (A real dictionary file put into `files` is read with its pixels.)
  void AddDictionaryFile(const std::string& path, const std::vector<std::string>& textures);
  FakeTexture* Texture(const std::string& dictionary, const std::string& name);
  // The pixels behind a raster of a dictionary read from `files`, or null.
  const txd::Texture* RasterPixels(std::uintptr_t raster) const;
  // The frame moves on: the current mouse button becomes the previous one.
  void NextFrame(bool left, float dx = 0, float dy = 0);
  void PressKeys(std::set<int> keys) { keys_down = std::move(keys); }

  int selected_version = -1;
  int screen_width = 1024;
  int screen_height = 768;
  bool left_down = false;
  bool previous_left_down = false;
  float delta_x = 0;
  float delta_y = 0;
  float mouse_scale = 0.0025f;
  std::uint32_t clock = 1000;
  std::set<int> keys_down;
  std::set<int> keys_toggled;
  std::uint8_t standard_metrics[210];
  std::map<std::string, std::string> files;
  // Each load makes a new dictionary, as a new texture-store slot would.
  std::vector<std::unique_ptr<FakeDictionary>> loaded;
  FakeDictionary fonts_dictionary;
  std::vector<std::string> load_calls;
  std::vector<bool> mouse_call_writes;

 private:
  std::map<std::string, std::vector<std::string>> dictionary_files_;
  std::vector<std::unique_ptr<txd::Texture>> rasters_;
};

// Every draw call of a flush, in order.
struct FlushRecord {
  struct State {
    int state;
    std::uintptr_t value;
  };
  struct Draw {
    int type;
    std::vector<GUIVertex> vertices;
    std::uintptr_t raster;
    std::uintptr_t vertex_alpha, source_blend, destination_blend, filter;
  };
  std::vector<State> states;
  std::vector<Draw> draws;
};

class RecordingDevice : public RenderDevice {
 public:
  void SetRenderState(int state, std::uintptr_t value) override;
  void DrawPrimitive(int type, GUIVertex* vertices, int count) override;
  FlushRecord record;

 private:
  std::map<int, std::uintptr_t> current_;
};

// Sets up the toolkit over a fresh FakeGame for each test, and takes it down after.
class GuiFixture {
 public:
  GuiFixture();
  ~GuiFixture();
  FakeGame game;
};

// A .DAT text whose widths are all `width` and whose space is `space_width` wide.
std::string FontFileText(int width, int space_width);

}  // namespace gui::testing

namespace gui::testing {

// The shapes queued so far, copied, and the queue emptied.
std::vector<QueuedShape> TakeShapes();

// A rectangle shape's corners and texture coordinates (vertices 1 and 3 of the fan).
struct ShapeRect {
  float x1, y1, x2, y2, u1, v1, u2, v2;
};
ShapeRect RectOf(const QueuedShape& shape);

// Runs one frame as the game does at hook point 1.
void RunFrame();

}  // namespace gui::testing
