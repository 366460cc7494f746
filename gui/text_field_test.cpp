#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gui/gui_api.h"
#include "gui/keyboard.h"
#include "gui/testing/widget_fixture.h"

namespace gui {
namespace {

using testing::WidgetFixture;

class TextFieldTest : public ::testing::Test {
 protected:
  GUITextField* Field(int mode, const char* text = "", int max_length = 8) {
    GUITextField* field = GUITextField::Create(f_.root, 500, 500, 200, 40,
                                               const_cast<char*>(text), max_length, mode);
    field->SetRenderState(true);
    field->SetFocus(true);
    return field;
  }
  // One frame with these keys held.
  void Keys(std::set<int> keys) {
    f_.game.PressKeys(std::move(keys));
    f_.Frame(500, 500, false);
  }
  // Each key pressed and released in turn.
  void Type(std::initializer_list<std::set<int>> presses) {
    for (const auto& keys : presses) {
      Keys(keys);
      Keys({});
    }
  }
  WidgetFixture f_;
};

TEST_F(TextFieldTest, AHeldKeyGivesItsCharacterOnce) {
  GUITextField* field = Field(1);
  Keys({'5'});
  Keys({'5'});
  Keys({'5'});
  EXPECT_STREQ(field->GetText(), "5");
  Keys({});
  Keys({'5'});
  EXPECT_STREQ(field->GetText(), "55");
  Keys({'5', 'A'});  // still the same first match: nothing new
  Keys({'A'});
  EXPECT_STREQ(field->GetText(), "55a");
}

TEST_F(TextFieldTest, TextModeKeyboard) {
  struct Case {
    std::set<int> keys;
    std::set<int> toggled;
    const char* typed;
  };
  const Case cases[] = {
      {{'A'}, {}, "a"},
      {{'A', kKeyShift}, {}, "A"},
      {{'A'}, {kKeyCapsLock}, "A"},
      {{'A', kKeyShift}, {kKeyCapsLock}, "a"},
      {{'2', kKeyShift}, {}, "@"},
      {{'0', kKeyShift}, {}, ")"},
      {{kKeyPad0 + 7, kKeyShift}, {}, "7"},
      {{kKeySpace, 'A'}, {}, " "},
      {{186}, {}, ";"},
      {{222, kKeyShift}, {}, "\""},
      {{220}, {}, "\\"},
      {{200}, {}, "\xC8"},
  };
  for (const Case& test : cases) {
    GUITextField* field = Field(1);
    f_.game.keys_toggled = test.toggled;
    Keys(test.keys);
    EXPECT_STREQ(field->GetText(), test.typed);
    f_.game.keys_toggled.clear();
    Keys({});
    field->SetFocus(false);
  }
}

TEST_F(TextFieldTest, BackspaceRemovesOneCharacterPerPress) {
  GUITextField* field = Field(1, "abcd");
  Keys({kKeyBackspace});
  Keys({kKeyBackspace});
  EXPECT_STREQ(field->GetText(), "abc");
  Keys({});
  Keys({kKeyBackspace});
  EXPECT_STREQ(field->GetText(), "ab");
}

TEST_F(TextFieldTest, DecimalModeTakesDigitsAndOnePoint) {
  GUITextField* field = Field(2, "", 5);
  Type({{'1'}, {kKeyPeriod}, {'2'}, {kKeyPadDecimal}, {'A'}, {kKeyPad0 + 3}, {'4'}, {'5'}});
  EXPECT_STREQ(field->GetText(), "1.234");
  EXPECT_FLOAT_EQ(field->GetFloat(), 1.234f);
  Type({{kKeyBackspace}, {kKeyBackspace}});
  EXPECT_STREQ(field->GetText(), "1.2");
}

TEST_F(TextFieldTest, IntegerModeTakesDigitsAndMinus) {
  GUITextField* field = Field(3);
  Type({{kKeyMinus}, {'4'}, {'A'}});
  Keys({kKeyPadMinus});
  Keys({kKeyPadMinus});
  EXPECT_STREQ(field->GetText(), "-4-");
  Type({{kKeyBackspace}});
  EXPECT_EQ(field->GetInt(), -4);
}

TEST_F(TextFieldTest, FocusFollowsReleasesOfTheLeftButton) {
  GUITextField* field = Field(1);
  field->SetFocus(false);
  f_.Frame(520, 510, true);
  EXPECT_FALSE(field->focused) << "focus changes on release";
  f_.Frame(520, 510, false);
  EXPECT_TRUE(field->focused);
  Keys({'Q'});
  EXPECT_STREQ(field->GetText(), "q");
  f_.Frame(50, 50, true);
  f_.Frame(50, 50, false);
  EXPECT_FALSE(field->focused);
  f_.game.PressKeys({'W'});
  f_.Frame(50, 50, false);
  EXPECT_STREQ(field->GetText(), "q");
}

TEST_F(TextFieldTest, TextIsKeptWithinItsMaximumLength) {
  GUITextField* field = Field(1, "abcdefghijk", 4);
  EXPECT_STREQ(field->GetText(), "abcd");
  field->AddSymbol('x');
  EXPECT_STREQ(field->GetText(), "abcd");
  field->SetFloat(2.5f);
  EXPECT_STREQ(field->GetText(), "2.5");
  field->SetInt(123456);
  EXPECT_STREQ(field->GetText(), "1234");
  char copy[8];
  EXPECT_STREQ(field->GetText(copy), "1234");
  field->SetText(const_cast<char*>(""));
  EXPECT_TRUE(field->IsEmpty());
  field->RemoveSymbol();
  EXPECT_TRUE(field->IsEmpty());
}

TEST_F(TextFieldTest, DrawsItsBoxAndBlackTextOfItsHeight) {
  GUITextField* field = Field(1, "ok");
  field->alpha = 90;
  field->Render();
  const auto shapes = testing::TakeShapes();
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].texture, f_.Texture("textfield"));
  EXPECT_EQ(shapes[0].vertices[0].color, 0x5AFFFFFFu);
  EXPECT_FLOAT_EQ(testing::RectOf(shapes[0]).x1, 500 - 75);
  EXPECT_EQ(shapes[1].vertices[0].color, 0xFF000000u);
  EXPECT_FLOAT_EQ(testing::RectOf(shapes[1]).y2 - testing::RectOf(shapes[1]).y1, 30);
}

}  // namespace
}  // namespace gui
