#pragma once
#include <cstdint>

#include "gui/draw_queue.h"
#include "gui/gui_types.h"

// The toolkit's one instance: the registered roots, the fonts folder, the draw area. Every
// operation is static. Positions given to TextDraw are virtual units (1024 span the screen each
// way); DrawRect, DrawChar and SetDrawArea take screen pixels.
class GUI_API GUI {
 public:
  static constexpr int kMaxRoots = 10000;

  static GUI* Instance;
  static int GameVersion;

  static GUI* GetInstance();
  static void Init();

  static void AddGUI(GUIMain* root);
  static void RemoveGUI(GUIMain* root);
  static void Process();
  static void Render();

  static void SetFontsPath(char* path);
  static GUIFont* LoadFont(char* const name);
  static void UnloadFont(GUIFont* font);

  static int TextDraw(char* text, GUIFont* font, float x, float y, float size, int r, int g,
                      int b, int a, TextAlign align);
  static int TextDraw(char* text, GUIMain* root, float x, float y, float size, int r, int g,
                      int b, int a, TextAlign align);
  static void DrawChar(char c, GUIFont* font, float x, float y, float size, int r, int g, int b,
                       int a);

  static void DrawRect(std::intptr_t texture, float x1, float y1, float x2, float y2, float u1,
                       float v1, float u2, float v2, int alpha, int filter);
  static void DrawRect(std::intptr_t texture, float x1, float y1, float x2, float y2, float u1,
                       float v1, float u2, float v2, int r, int g, int b, int a, int filter);
  static void DrawRect(float x1, float y1, float x2, float y2, int r, int g, int b, int a);

  static void SetDrawArea(float left, float top, float right, float bottom);
  static void ResetDrawArea();
  static void EnableTextureFilter(bool enable);

  static bool MouseJustPressed();
  static bool AreCoordsInRect(float x, float y, float left, float top, float right,
                              float bottom);

  GUIMain* roots[kMaxRoots];
  int root_count;
  char* fonts_path;
  bool clipping;
  float area_left;
  float area_top;
  float area_right;
  float area_bottom;
  bool texture_filter;
};

namespace gui {

// Screen size from the game, as floats; and the conversions of virtual units.
float ScreenWidth();
float ScreenHeight();
inline float ToPixelsX(float x) { return x / 1024.0f * ScreenWidth(); }
inline float ToPixelsY(float y) { return y / 1024.0f * ScreenHeight(); }
// Horizontal widget sizes are converted with the screen height, like vertical ones.
inline float SizeToPixels(float size) { return size / 1024.0f * ScreenHeight(); }
// A width given in virtual units, expressed in virtual x (screen height over screen width).
inline float WidthInVirtualX(float width) { return width * ScreenHeight() / ScreenWidth(); }

// The width of a character in a font's metrics, by the font's table.
int CharacterWidth(const GUIFont& font, unsigned char c);

}  // namespace gui
