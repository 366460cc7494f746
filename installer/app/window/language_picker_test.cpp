#include "installer/app/window/language_picker.h"

#include <gtest/gtest.h>

#include "installer/app/lang/window_languages.h"
#include "installer/controls/sp_label.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/image_control.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon {
namespace {

class LanguagePickerTest : public ::testing::Test {
 protected:
  LanguagePickerTest() { languages_.miLangManager.ChangeLanguage("RU"); }

  ui::testing::FixedText text_;
  ui::fake::FakeWindowSystem windows_{&text_};
  WindowLanguages languages_;
  const ui::Color frame_ = ui::Rgb(200, 180, 40);
  TfrmLanguage picker_{windows_, languages_.miLangManager, frame_};
};

TEST_F(LanguagePickerTest, OneRowPerOfferedLanguage) {
  ASSERT_EQ(picker_.Labels().size(), 3u);
  const char* names[] = {"Русский", "English", "Deutsch"};
  for (std::size_t row = 0; row < 3; ++row) {
    const ui::ImageControl& flag = *picker_.Flags()[row];
    const controls::TSPLabel& label = *picker_.Labels()[row];
    EXPECT_EQ(label.Caption(), names[row]);
    EXPECT_EQ(flag.Left(), 8);
    EXPECT_EQ(flag.Top(), 4 + int(row) * 24);
    EXPECT_EQ(label.Left(), flag.Left() + flag.Width() + 8);
    EXPECT_EQ(label.Top(), flag.Top());
    EXPECT_EQ(label.Height(), flag.Height());
    EXPECT_EQ(label.FontColor(), TfrmLanguage::kTextColor);
    EXPECT_EQ(label.cursor, ui::Cursor::kHand);
  }
  ui::Form& form = picker_.form();
  EXPECT_EQ(form.Caption(), "Quillon 3.0");
  const ui::Size size = form.GetSurface().ClientSize();
  EXPECT_EQ(size.height, 4 + 3 * 28);
  EXPECT_GE(size.width, picker_.Labels()[0]->Left() + picker_.Labels()[0]->Width());
  const ui::Bitmap shown = form.GetSurface().RenderAll();
  EXPECT_EQ(shown.At(0, 0), frame_);
  EXPECT_EQ(shown.At(1, 1), frame_);
  EXPECT_EQ(shown.At(size.width - 1, size.height - 1), frame_);
  EXPECT_EQ(shown.At(size.width / 2, size.height - 3), TfrmLanguage::kBackground);
}

TEST_F(LanguagePickerTest, AClickPicksAndClosesAndClosingKeepsTheLanguage) {
  auto& form = static_cast<ui::fake::FakeForm&>(picker_.form());
  form.OnShow = [&] { picker_.Labels()[2]->Click(); };
  EXPECT_TRUE(picker_.Choose({0, 0, 1095, 601}));
  EXPECT_EQ(languages_.miLangManager.DefaultLanguage(), "DE");
  EXPECT_TRUE(form.Closed());

  form.OnShow = [&] { picker_.Flags()[1]->Click(); };
  EXPECT_TRUE(picker_.Choose({0, 0, 1095, 601}));
  EXPECT_EQ(languages_.miLangManager.DefaultLanguage(), "EN");

  form.OnShow = [&] { form.Close(); };
  EXPECT_FALSE(picker_.Choose({0, 0, 1095, 601}));
  EXPECT_EQ(languages_.miLangManager.DefaultLanguage(), "EN");
}

TEST_F(LanguagePickerTest, TheKeyboardWalksPicksAndEscapeKeepsTheLanguage) {
  auto& form = static_cast<ui::fake::FakeForm&>(picker_.form());
  form.OnShow = [&] {
    EXPECT_TRUE(form.KeyPressed(ui::kKeyTab, 0));
    EXPECT_TRUE(form.KeyPressed(ui::kKeyTab, 0));
    EXPECT_EQ(form.GetSurface().Focused(), picker_.Labels()[1]);
    EXPECT_TRUE(form.KeyPressed(ui::kKeyEnter, 0));
  };
  EXPECT_TRUE(picker_.Choose({0, 0, 1095, 601}));
  EXPECT_EQ(languages_.miLangManager.DefaultLanguage(), "EN");
  EXPECT_TRUE(form.Closed());

  form.OnShow = [&] { EXPECT_TRUE(form.KeyPressed(ui::kKeyEscape, 0)); };
  EXPECT_FALSE(picker_.Choose({0, 0, 1095, 601}));
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(languages_.miLangManager.DefaultLanguage(), "EN");
}

}  // namespace
}  // namespace quillon
