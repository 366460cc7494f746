/*
 * Tests the model picker on a fake window system. It covers the wheel-step rule, the window's
 * options and control bounds, where the key colour lies in the drawn window, the page texts per
 * language, the slider kept in step with the pages, dragging by a strip, and the ways the window
 * closes. The fixture loads the default skin, creates an owner form and then the picker. It keeps
 * the picker's form as a FakeForm so tests can read its options and send it input directly.
 * AddPages fills pages with dark grey images numbered on from 400.
 */
#include "installer/app/picker/rpm_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/control_by_name.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon {
namespace {

using ui::fake::FakeForm;
using ui::fake::FakeWindowSystem;
using ui::testing::Named;

class RpmWindowTest : public ::testing::Test {
 protected:
  // The owner form is passed to the picker so the options test can check that it is recorded as
  // the owner.
  RpmWindowTest() : windows(&text) {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    ui::FormOptions options;
    options.client_size = {1095, 601};
    main = windows.CreateForm(options);
    rpm = std::make_unique<TfrmRPM>(windows, main.get(), skin);
    // Kept as a FakeForm to reach Options, ScreenBounds, KeyPressed and the event handlers
    // directly.
    form = static_cast<FakeForm*>(&rpm->form());
  }

  // Pages with enough models to scroll: `lines` rows of three on each.
  void AddPages(std::initializer_list<int> lines) {
    auto& pages = rpm->ModelPages();
    int number = 400;
    for (int count : lines) {
      // Each page's sheet is a one-section text titled by the page's first model number, with an
      // English caption.
      std::string sheet = "[";
      sheet.append(std::to_string(number)).append("]\nen=Page\n");
      const int page = pages.AddPage(sheet, number, "en");
      // Three images per row: {12, 20} gives 36 models on the first page (400 to 435) and 60 on
      // the second (436 to 495).
      for (int i = 0; i < count * 3; ++i)
        pages.AddImage("Car", page, ui::Bitmap(100, 60, ui::Rgb(40, 40, 40)), true, "", "", number++);
    }
  }

  const controls::WTSPSlider& Slider() const {
    return Named<controls::WTSPSlider>(form->GetSurface(), "WTSPSlider1");
  }
  // Where a drag of the thumb would leave the slider: its range and position set directly.
  controls::WTSPSlider& SliderToDrag() {
    // Mutable access lets a test set the range and position as a thumb drag would, which fires the
    // slider's scroll to the pages.
    return dynamic_cast<controls::WTSPSlider&>(*form->GetSurface().Find("WTSPSlider1"));
  }

  ui::testing::FixedText text{7, 14};
  FakeWindowSystem windows;
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> main;
  std::unique_ptr<TfrmRPM> rpm;
  FakeForm* form = nullptr;
};

TEST(RpmWheel, LargeTurnsMoveByTheirDeltaMiddleOnesByAQuarterSmallOnesNot) {
  struct Case {
    int delta, step;
  } cases[] = {{120, 30},   {-120, -30}, {600, 600}, {-600, -600}, {60, 0},   {-60, 0},
               {119, 0},    {480, 120},  {-480, -120}, {481, 481}, {250, 62}, {-250, -62}};
  for (const Case& c : cases) EXPECT_EQ(TfrmRPM::WheelStep(c.delta), c.step) << c.delta;
}

TEST_F(RpmWindowTest, AColourKeyedWindowOfItsSizeWithItsParts) {
  const ui::FormOptions& o = form->Options();
  EXPECT_EQ(o.client_size.width, 809);
  EXPECT_EQ(o.client_size.height, 743);
  ASSERT_TRUE(o.color_key.has_value());
  EXPECT_EQ(*o.color_key, ui::Rgb(255, 0, 255));
  EXPECT_EQ(o.owner, main.get());
  const ui::Surface& s = form->GetSurface();
  EXPECT_EQ(Named<controls::WTSPPageGraphicControl>(s, "WTSPPageGraphicControl1").BoundsRect(),
            ui::Rect::FromSize(0, 0, 792, 736));
  EXPECT_EQ(Slider().BoundsRect(), ui::Rect::FromSize(616, 217, 16, 506));
  EXPECT_EQ(Named<controls::WTSPImageButton>(s, "WTSPImageButton1").BoundsRect(),
            ui::Rect::FromSize(607, 162, 34, 32));
  EXPECT_EQ(Named<ui::ImageControl>(s, "Image3").BoundsRect(), ui::Rect::FromSize(0, 735, 656, 8));
  // All seven strips exist under their names and show the move cursor.
  for (const char* name : {"Image4", "Image5", "Image6", "Image7", "Image8", "Image9", "Image10"}) {
    ui::Control* strip = form->GetSurface().Find(name);
    ASSERT_NE(strip, nullptr) << name;
    EXPECT_EQ(strip->cursor, ui::Cursor::kSizeAll) << name;
  }
}

// Drawn with the default skin, the window is a rounded panel: outside it every pixel is the key
// colour the window is cut out by, inside none is, and no edge pixel is a blend of the two (a
// blend would survive the cut as a pink fringe).
TEST_F(RpmWindowTest, TheKeyColourLiesOutsideTheRoundedPanelAndNowhereInside) {
  AddPages({4});
  form->Show();
  const ui::Bitmap drawn = form->GetSurface().RenderAll();
  ASSERT_EQ(drawn.size(), (ui::Size{809, 743}));
  const ui::Color key = *form->Options().color_key;
  // Only the low 24 bits are compared, so anything in the top byte is ignored.
  auto is_key = [&](int x, int y) { return (drawn.At(x, y) & 0xFFFFFF) == (key & 0xFFFFFF); };
  struct Case {
    int x, y;
    bool cut;
  } cases[] = {
      {0, 0, true},     {655, 0, true},    {0, 742, true},   {655, 742, true},  // rounded corners
      {700, 300, true}, {808, 742, true},  {790, 5, true},   {660, 400, true},  // beside the panel
      {20, 0, false},   {0, 20, false},    {655, 300, false}, {300, 742, false}, // its edges
      {300, 50, false}, {300, 400, false}, {620, 200, false}, {4, 735, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_key(c.x, c.y), c.cut) << c.x << "," << c.y;
  int blends = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const ui::Color c = drawn.At(x, y);
      if (is_key(x, y)) continue;
      // The distance from pure fuchsia, summed over the three channels; under 160 counts as a
      // pinkish blend, for example Rgb(230, 40, 220) gives 25 + 40 + 35 = 100.
      const int far = std::abs(ui::RedOf(c) - 255) + ui::GreenOf(c) + std::abs(ui::BlueOf(c) - 255);
      if (far < 160) ++blends;
    }
  EXPECT_EQ(blends, 0);
}

TEST_F(RpmWindowTest, PageTextsInThreeLanguages) {
  auto& pages = rpm->ModelPages();
  struct Case {
    const char* language;
    const char* hint;
  } cases[] = {{"en", "Model is replaced by Mod X"},
               {"de", "Das Modell wird durch Mod X ersetzt"},
               {"ru", "\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C \xD0\xB7\xD0\xB0\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB5\xD0"
                      "\xBD\xD0\xB0 \xD0\xBD\xD0\xB0 Mod X"}};
  for (const Case& c : cases) {
    pages.SetLanguage(c.language);
    EXPECT_EQ(pages.GenerateLangPhrase("Mod X"), c.hint) << c.language;
  }
  pages.SetLanguage("de");
  EXPECT_EQ(pages.LabelDisableText, "Ersetzt");
  pages.SetLanguage("en");
  EXPECT_EQ(pages.LabelDisableText, "Replaced");
}

TEST_F(RpmWindowTest, ShowTakesTheScrollCountAndATabClickReturnsToTheTop) {
  // Twelve rows on the first page and twenty on the second, so the second tab needs more
  // scrolling.
  AddPages({12, 20});
  auto& pages = rpm->ModelPages();
  form->Show();
  const int first = pages.GetScrollCount();
  ASSERT_GT(first, 0);
  EXPECT_EQ(Slider().Max(), first);
  // Half way down, the page control's offset is the negated position.
  SliderToDrag().SetPosition(first / 2);
  EXPECT_EQ(pages.ScrollOffset(), -(first / 2));

  pages.Layout();
  const ui::Rect tab = pages.Pages()[1].tab_rect;
  const ui::Point at{tab.left + tab.Width() / 2, tab.top + tab.Height() / 2};
  // A press and release at the second tab's centre count as a tab click, which runs TabClick.
  form->GetSurface().MouseDown(ui::MouseButton::kLeft, at, ui::kLeftHeld);
  form->GetSurface().MouseUp(ui::MouseButton::kLeft, at, 0);
  ASSERT_EQ(pages.ActiveTabIndex(), 1);
  EXPECT_EQ(Slider().Position(), 0);
  EXPECT_EQ(Slider().Max(), pages.GetScrollCount());
  EXPECT_EQ(pages.ScrollOffset(), 0);
  // The range follows the longer tab.
  EXPECT_GT(pages.GetScrollCount(), first);
}

TEST_F(RpmWindowTest, TheWheelMovesTheSliderAndThePages) {
  AddPages({40});
  form->Show();
  // A range of 1000 leaves room for each case without clamping: 600 from 700 reaches 100, and -600
  // from 100 reaches 700.
  SliderToDrag().SetMax(1000);
  struct Case {
    int delta, from, to;
  } cases[] = {{120, 100, 70}, {-120, 100, 130}, {600, 700, 100}, {60, 100, 100}, {-600, 100, 700}};
  for (const Case& c : cases) {
    SliderToDrag().SetPosition(c.from);
    // The form's wheel handler is called directly; MouseWheel does not use the pointer position.
    form->OnMouseWheel(c.delta, {300, 300});
    EXPECT_EQ(Slider().Position(), c.to) << c.delta;
    EXPECT_EQ(rpm->ModelPages().ScrollOffset(), -c.to) << c.delta;
  }
}

TEST_F(RpmWindowTest, DraggingAStripMovesTheWindowByThePointersOffset) {
  form->Show();
  const ui::Rect before = form->ScreenBounds();
  ui::Control* strip = form->GetSurface().Find("Image4");
  // A point on the top strip, Image4, which spans 0 to 792 across and 0 to 8 down: 100 in and 3
  // down.
  const ui::Point start{strip->Left() + 100, strip->Top() + 3};
  form->GetSurface().MouseDown(ui::MouseButton::kLeft, start, ui::kLeftHeld);
  form->GetSurface().MouseMove({start.x + 20, start.y + 10}, ui::kLeftHeld);
  EXPECT_EQ(form->ScreenBounds().left, before.left + 20);
  EXPECT_EQ(form->ScreenBounds().top, before.top + 10);
  // Without the button held nothing moves.
  form->GetSurface().MouseUp(ui::MouseButton::kLeft, {start.x + 20, start.y + 10}, 0);
  const ui::Rect after = form->ScreenBounds();
  // After the release the button flag is 0, so StripMouseMove ends the drag and the window stays
  // where it is.
  form->GetSurface().MouseMove({start.x + 60, start.y + 40}, 0);
  EXPECT_EQ(form->ScreenBounds(), after);
}

TEST_F(RpmWindowTest, TheCloseButtonAndAModelSelectionCloseTheWindow) {
  form->Show();
  ui::testing::ClickNamed(form->GetSurface(), "WTSPImageButton1");
  EXPECT_FALSE(form->Visible());
  form->Show();
  // Calls OnSelect as the page control would on a model click.
  rpm->ModelPages().OnSelect(rpm->ModelPages(), "Car", 0, "Page");
  EXPECT_FALSE(form->Visible());
  form->Show();
  // Enter is not handled: KeyPressed reports false and the window stays open; Escape is handled
  // and closes it.
  EXPECT_FALSE(form->KeyPressed(ui::kKeyEnter, 0));
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(form->KeyPressed(ui::kKeyEscape, 0));
  EXPECT_FALSE(form->Visible());
}

}  // namespace
}  // namespace quillon
