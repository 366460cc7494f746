#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gui/font_file.h"
#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/testing/fake_game.h"

namespace gui {
namespace {

using testing::FontFileText;
using testing::GuiFixture;
using testing::RectOf;
using testing::TakeShapes;

constexpr char kFontBase[] = "C:\\game\\\\DATA\\FONTS\\vt_font";

TEST(FontFileTest, ReadsWidthsSpaceAndUnprop) {
  std::string text = FontFileText(20, 9);
  text.replace(text.find("20  20"), 6, "31  20");
  std::uint8_t metrics[kFontMetricsSize] = {};
  ASSERT_TRUE(ParseFontMetrics(text, metrics));
  EXPECT_EQ(metrics[0], 31);
  EXPECT_EQ(metrics[207], 20);
  EXPECT_EQ(metrics[208], 9);
  EXPECT_EQ(metrics[209], 7);
}

TEST(FontFileTest, CommentsOtherSectionsAndWindowsLineBreaksAreFine) {
  std::string text = "[OTHER] 1 2\n# comment\n" + FontFileText(15, 6);
  std::string windows;
  for (char c : text) {
    if (c == '\n') windows += '\r';
    windows += c;
  }
  text = windows;
  std::uint8_t metrics[kFontMetricsSize] = {};
  ASSERT_TRUE(ParseFontMetrics(text, metrics));
  EXPECT_EQ(metrics[100], 15);
  EXPECT_EQ(metrics[208], 6);
}

TEST(FontFileTest, ShortOrIncompleteFilesAreRefusedAndChangeNothing) {
  const std::string full = FontFileText(20, 9);
  const std::string cases[] = {
      "",
      full.substr(0, full.find("[REPLACEMENT")),                       // no space width
      full.substr(full.find("[REPLACEMENT")),                          // no widths
      full.substr(0, full.find("20  20  20  20  20  20  20  20\n[RE")) + "[REPLACEMENT_SPACE_CHAR]\n9\n",
      full.substr(0, full.rfind("20")) + "\n[REPLACEMENT_SPACE_CHAR]\n9\n",  // a line of 7
      full.substr(0, full.rfind("[REPLACEMENT")) + "[REPLACEMENT_SPACE_CHAR]\n",
  };
  for (const std::string& text : cases) {
    std::uint8_t metrics[kFontMetricsSize];
    std::memset(metrics, 0xAB, sizeof metrics);
    EXPECT_FALSE(ParseFontMetrics(text, metrics)) << text;
    EXPECT_EQ(metrics[0], 0xAB);
  }
}

TEST(FontTest, StandardFontIsTheGamesMetricsAndFont1) {
  GuiFixture fixture;
  GUIFont* font = GUI::LoadFont(const_cast<char*>("STANDARD"));
  EXPECT_EQ(std::memcmp(font->metrics, fixture.game.standard_metrics, kFontMetricsSize), 0);
  EXPECT_EQ(font->texture, fixture.game.fonts_dictionary.textures["font1"].get());
  GUI::UnloadFont(font);
}

TEST(FontTest, OwnFontComesFromItsTwoFilesUnderTheLibraryFolder) {
  GuiFixture fixture;
  fixture.game.files[std::string(kFontBase) + ".DAT"] = FontFileText(20, 9);
  fixture.game.AddDictionaryFile(std::string(kFontBase) + ".TXD", {"font"});
  GUIFont* font = GUI::LoadFont(const_cast<char*>("vt_font"));
  EXPECT_EQ(font->metrics[5], 20);
  EXPECT_EQ(font->metrics[208], 9);
  EXPECT_EQ(font->texture, fixture.game.Texture("vt_font", "font"));
  EXPECT_EQ(fixture.game.load_calls,
            std::vector<std::string>{std::string(kFontBase) + ".TXD|vt_font"});
  GUI::UnloadFont(font);
}

TEST(FontTest, AFontThatCannotBeReadWholeFallsBackToStandard) {
  struct Case {
    const char* what;
    bool metrics;
    bool short_metrics;
    bool dictionary;
    const char* texture;
  };
  const Case cases[] = {{"no metrics file", false, false, true, "font"},
                        {"short metrics file", true, true, true, "font"},
                        {"no dictionary", true, false, false, "font"},
                        {"no texture named font", true, false, true, "glyphs"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    GuiFixture fixture;
    const std::string text = FontFileText(20, 9);
    if (test.metrics) {
      fixture.game.files[std::string(kFontBase) + ".DAT"] =
          test.short_metrics ? text.substr(0, 100) : text;
    }
    if (test.dictionary) {
      fixture.game.AddDictionaryFile(std::string(kFontBase) + ".TXD", {test.texture});
    }
    GUIFont* font = GUI::LoadFont(const_cast<char*>("vt_font"));
    EXPECT_EQ(std::memcmp(font->metrics, fixture.game.standard_metrics, kFontMetricsSize), 0);
    EXPECT_EQ(font->texture, fixture.game.fonts_dictionary.textures["font1"].get());
    GUI::UnloadFont(font);
  }
}

TEST(FontTest, CharacterWidthsFollowTheTable) {
  GUIFont font{};
  for (int i = 0; i < kFontMetricsSize; ++i) font.metrics[i] = static_cast<std::uint8_t>(i);
  const std::pair<unsigned char, int> cases[] = {
      {' ', 208}, {'!', 1}, {'A', 33}, {191, 159}, {192, 96}, {255, 159}, {0, 160}, {31, 191}};
  for (const auto& [c, index] : cases) EXPECT_EQ(CharacterWidth(font, c), index) << int(c);
}

TEST(GlyphTest, CellsOfTheFontTexture) {
  GuiFixture fixture;
  GUIFont font{reinterpret_cast<void*>(0x77), {}};
  struct Case {
    unsigned char c;
    int column;
    int row;
  };
  const Case cases[] = {{'!', 1, 0}, {'A', 1, 2}, {233, 9, 8}, {10, 10, 10}, {32, 0, 0}};
  for (const Case& test : cases) {
    GUI::DrawChar(static_cast<char>(test.c), &font, 100, 200, 40, 1, 2, 3, 4);
    const auto shapes = TakeShapes();
    ASSERT_EQ(shapes.size(), 1u);
    const auto r = RectOf(shapes[0]);
    EXPECT_FLOAT_EQ(r.x1, 100);
    EXPECT_FLOAT_EQ(r.x2, 132);
    EXPECT_FLOAT_EQ(r.y1, 180);
    EXPECT_FLOAT_EQ(r.y2, 220);
    EXPECT_FLOAT_EQ(r.u1, test.column / 16.0f) << int(test.c);
    EXPECT_FLOAT_EQ(r.u2, test.column / 16.0f + 1.0f / 16);
    EXPECT_FLOAT_EQ(r.v1, test.row * 0.078125f) << int(test.c);
    EXPECT_FLOAT_EQ(r.v2, test.row * 0.078125f + 0.078125f);
    EXPECT_EQ(shapes[0].filter, 0);
    EXPECT_EQ(shapes[0].texture, font.texture);
    EXPECT_EQ(shapes[0].vertices[0].color, 0x04010203u);
  }
}

class TextDrawTest : public ::testing::Test {
 protected:
  TextDrawTest() {
    for (auto& w : font_.metrics) w = 16;
    font_.metrics[kProportionalWidths] = 8;  // space
    font_.metrics['b' - 32] = 32;
  }
  GuiFixture fixture_;
  GUIFont font_{reinterpret_cast<void*>(0x77), {}};
};

TEST_F(TextDrawTest, NullOrEmptyTextQueuesNothing) {
  EXPECT_EQ(GUI::TextDraw(nullptr, &font_, 0, 0, 40, 255, 255, 255, 255, TEXT_ALIGN_LEFT), 0);
  EXPECT_EQ(GUI::TextDraw(const_cast<char*>(""), &font_, 0, 0, 40, 255, 255, 255, 255,
                          TEXT_ALIGN_LEFT),
            0);
  EXPECT_EQ(QueuedShapeCount(), 0);
}

// Screen 1024 x 768: size 40 is 30 pixels, an advance of 24; "a b" is 16 + 8 + 32 units, 42
// pixels wide.
TEST_F(TextDrawTest, AlignmentPlacesTheTextAndSpacesTakeRoomWithoutGlyphs) {
  struct Case {
    int align;
    float start;
  };
  const Case cases[] = {{0, 500}, {-3, 500}, {1, 479}, {2, 458}};
  for (const Case& test : cases) {
    EXPECT_EQ(GUI::TextDraw(const_cast<char*>("a b"), &font_, 500, 400, 40, 255, 255, 255, 255,
                            static_cast<TextAlign>(test.align)),
              1);
    const auto shapes = TakeShapes();
    ASSERT_EQ(shapes.size(), 2u) << test.align;
    EXPECT_FLOAT_EQ(RectOf(shapes[0]).x1, test.start) << test.align;
    EXPECT_FLOAT_EQ(RectOf(shapes[1]).x1, test.start + 12 + 6) << test.align;
    EXPECT_FLOAT_EQ(RectOf(shapes[0]).y1, 300 - 15);
    EXPECT_FLOAT_EQ(RectOf(shapes[0]).x2 - RectOf(shapes[0]).x1, 24);
  }
}

TEST_F(TextDrawTest, RootFormUsesTheRootsFont) {
  GUIMain* root = GUIMain::Create(nullptr, nullptr, const_cast<char*>("STANDARD"));
  EXPECT_EQ(GUI::TextDraw(const_cast<char*>("x"), root, 0, 0, 40, 255, 255, 255, 255,
                          TEXT_ALIGN_LEFT),
            1);
  EXPECT_EQ(TakeShapes()[0].texture, fixture_.game.fonts_dictionary.textures["font1"].get());
}

}  // namespace
}  // namespace gui
