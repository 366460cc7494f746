#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "installer/controls/check_box.h"
#include "installer/controls/check_slider.h"
#include "installer/controls/image_button.h"
#include "installer/controls/image_scroll.h"
#include "installer/controls/label_button.h"
#include "installer/controls/page_graphic_control.h"
#include "installer/controls/progress_bar.h"
#include "installer/controls/progress_png.h"
#include "installer/controls/slider.h"
#include "installer/controls/sp_label.h"
#include "installer/controls/stech_button.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using Kind = PublishedProperty::Kind;
using testing::Rig;
using testing::Strip;

using Make = std::function<Control*(Surface&)>;

template <class C>
Make Of() {
  return [](Surface& s) -> Control* { return s.Add<C>(); };
}

Kind KindOf(Control& c, const std::string& name, bool* found) {
  PropertyTable table;
  c.Publish(table);
  const PublishedProperty* p = table.Find(name);
  *found = p != nullptr;
  return p != nullptr ? p->kind : Kind::kInteger;
}

// The names a skin document uses for each control, and what kind of value each takes: a name
// spelt differently here would make a skin silently do nothing.
TEST(PublishedControls, EachControlPublishesItsDesignersNames) {
  struct Case {
    const char* control;
    Make make;
    std::vector<std::pair<const char*, Kind>> names;
  };
  const Case cases[] = {
      {"WTSPImageButton", Of<WTSPImageButton>(),
       {{"SkinEnable", Kind::kBoolean}, {"SkinImage", Kind::kPicture},
        {"BitmapDisable", Kind::kPicture}, {"BitmapMove", Kind::kPicture},
        {"BitmapDown", Kind::kPicture}, {"BitmapEnabledFalse", Kind::kPicture},
        {"Caption", Kind::kString}, {"Alpha", Kind::kBoolean}, {"AlphaBlendValue", Kind::kInteger},
        {"Left", Kind::kInteger}, {"Font", Kind::kObject}}},
      {"WTSPStechButton", Of<WTSPStechButton>(),
       {{"LeftPartButton", Kind::kPicture}, {"CenterPartButton", Kind::kPicture},
        {"RightPartButton", Kind::kPicture}, {"LeftPartButtonMouse", Kind::kPicture},
        {"CenterPartButtonMouse", Kind::kPicture}, {"RightPartButtonMouse", Kind::kPicture},
        {"Caption", Kind::kString}, {"FontColorNormal", Kind::kColor},
        {"FontColorMouse", Kind::kColor}, {"TextMargin", Kind::kInteger},
        {"TopMarginText", Kind::kInteger}, {"RightMargin", Kind::kInteger},
        {"AutoSize", Kind::kBoolean}, {"AlignPosition", Kind::kEnum},
        {"Transparent", Kind::kBoolean}, {"NearMovedControl", Kind::kEnum},
        {"Visible", Kind::kBoolean}, {"ShowHint", Kind::kBoolean}}},
      {"WTSPLabelButton", Of<WTSPLabelButton>(),
       {{"CaptionList", Kind::kObject}, {"ItemIndex", Kind::kInteger},
        {"AlignPosition", Kind::kEnum}, {"FontColorNormal", Kind::kColor},
        {"FontColorMouse", Kind::kColor}, {"TextMargin", Kind::kInteger},
        {"LeftSkinButton", Kind::kPicture}, {"RightSkinButton", Kind::kPicture},
        {"LeftSkinButtonMouse", Kind::kPicture}, {"RightSkinButtonMouse", Kind::kPicture}}},
      {"WTSPLabel", Of<WTSPLabel>(),
       {{"Caption", Kind::kString}, {"FontColor", Kind::kColor}, {"Alignment", Kind::kEnum},
        {"Layout", Kind::kEnum}, {"WordWrap", Kind::kBoolean}, {"AutoSize", Kind::kBoolean},
        {"EllipsisPosition", Kind::kEnum}, {"ShowAccelChar", Kind::kBoolean},
        {"Transparent", Kind::kBoolean}, {"Color", Kind::kColor}, {"Font", Kind::kObject}}},
      {"WTSPLabelColor", Of<WTSPLabelColor>(),
       {{"Caption", Kind::kString}, {"FontColor", Kind::kColor}, {"FontColorMouse", Kind::kColor},
        {"WordWrap", Kind::kBoolean}}},
      {"WTSPCheckBox", Of<WTSPCheckBox>(),
       {{"Skin", Kind::kPicture}, {"Checked", Kind::kBoolean}, {"Enabled", Kind::kBoolean}}},
      {"WTSPSlider", Of<WTSPSlider>(),
       {{"Min", Kind::kInteger}, {"Max", Kind::kInteger}, {"Position", Kind::kInteger},
        {"SliderImage", Kind::kPicture}, {"SliderButton", Kind::kPicture}}},
      {"WTSPProgressPng", Of<WTSPProgressPng>(),
       {{"BackgroundImage", Kind::kPicture}, {"ProgressImage", Kind::kPicture},
        {"DecorImage", Kind::kPicture}, {"LeftImage", Kind::kPicture},
        {"RightImage", Kind::kPicture}, {"TopBottomMargin", Kind::kInteger},
        {"LeftRightMargin", Kind::kInteger}, {"DrawStyle", Kind::kEnum},
        {"Position", Kind::kInteger}, {"Min", Kind::kInteger}, {"Max", Kind::kInteger}}},
      {"WTSPProgressBar", Of<WTSPProgressBar>(),
       {{"BackgroundImage", Kind::kPicture}, {"LeftImage", Kind::kPicture},
        {"CenterImage", Kind::kPicture}, {"RightImage", Kind::kPicture},
        {"ProgressImage", Kind::kPicture}, {"TopBottomMargin", Kind::kInteger},
        {"LeftRightMargin", Kind::kInteger}, {"DrawOrientation", Kind::kEnum},
        {"DrawStyle", Kind::kEnum}, {"Position", Kind::kInteger}}},
      {"WTSPCheckSlider", Of<WTSPCheckSlider>(),
       {{"CaptionLeft", Kind::kString}, {"CaptionRight", Kind::kString},
        {"EnabledPosition", Kind::kEnum}, {"AlignPosition", Kind::kEnum},
        {"TextMargin", Kind::kInteger}, {"LEnabled1", Kind::kPicture},
        {"REnabledCenter", Kind::kPicture}, {"DisableCenterMouse", Kind::kPicture},
        {"RDisableMouse1", Kind::kPicture}}},
      {"TSPImageScroll", Of<TSPImageScroll>(),
       {{"SpaceImages", Kind::kInteger}, {"MaxImageHeight", Kind::kInteger},
        {"ShowGrid", Kind::kBoolean}, {"GridLineWidth", Kind::kInteger},
        {"Margin", Kind::kInteger}, {"ScrollSpeed", Kind::kInteger},
        {"DrawShadow", Kind::kBoolean}}},
      {"WTSPPageGraphicControl", Of<WTSPPageGraphicControl>(),
       {{"Tabs", Kind::kObject}, {"TabSkin", Kind::kPicture}, {"TabSkinMouse", Kind::kPicture},
        {"ActiveTabSkin", Kind::kPicture}, {"TabsTop", Kind::kInteger},
        {"TabTransparentColor", Kind::kColor}, {"BackgroundImage", Kind::kPicture},
        {"PictureBack", Kind::kPicture}, {"PictureBackDisable", Kind::kPicture},
        {"PictureLabel", Kind::kPicture}, {"FontLabels", Kind::kObject},
        {"FontColorDisableImages", Kind::kColor}, {"LabelDisableText", Kind::kString},
        {"LabelFontDisable", Kind::kObject}, {"DisabledAlpha", Kind::kBoolean},
        {"LineCount", Kind::kInteger}, {"Transparent", Kind::kBoolean}}},
  };
  for (const Case& c : cases) {
    Rig rig;
    Control* control = c.make(rig.surface);
    for (const auto& [name, kind] : c.names) {
      bool found = false;
      const Kind got = KindOf(*control, name, &found);
      EXPECT_TRUE(found) << c.control << "." << name;
      if (found) {
        EXPECT_EQ(got, kind) << c.control << "." << name;
      }
    }
  }
}

// Sets `name` as a skin does: plain values from text, object properties one level down
// ("Font.Color"), pictures from a bitmap.
Status Set(Control& c, const std::string& name, const std::string& text) {
  PropertyTable table;
  c.Publish(table);
  const std::size_t dot = name.find('.');
  const PublishedProperty* p = table.Find(name.substr(0, dot));
  if (p == nullptr) return Status::NotFound(name);
  if (dot == std::string::npos) return SetPropertyFromText(*p, text);
  std::unique_ptr<Published> object = p->object();
  PropertyTable inner;
  object->Publish(inner);
  const PublishedProperty* q = inner.Find(name.substr(dot + 1));
  if (q == nullptr) return Status::NotFound(name);
  return SetPropertyFromText(*q, text);
}

void SetPicture(Control& c, const std::string& name, Bitmap b) {
  PropertyTable table;
  c.Publish(table);
  const PublishedProperty* p = table.Find(name);
  ASSERT_NE(p, nullptr) << name;
  ASSERT_EQ(p->kind, Kind::kPicture) << name;
  p->set_picture(Picture(std::move(b)));
}

template <class C>
std::function<bool(Control&)> Check(std::function<bool(C&)> check) {
  return [check](Control& c) { return check(dynamic_cast<C&>(c)); };
}

const Color kRed = Rgb(255, 0, 0);

// Values reach the control through its own setters: the right member, the designer's value
// names in their order, and the control's own rules (sizes, limits).
TEST(PublishedControls, ValuesReachTheControl) {
  struct Case {
    const char* what;
    Make make;
    std::vector<std::pair<const char*, const char*>> values;
    std::function<bool(Control&)> check;
  };
  const Case cases[] = {
      {"stech button colours and enumerations", Of<WTSPStechButton>(),
       {{"FontColorNormal", "clRed"}, {"FontColorMouse", "$00FF00"}, {"AlignPosition", "apRight"},
        {"NearMovedControl", "nmRight"}, {"TopMarginText", "3"}},
       Check<WTSPStechButton>([](WTSPStechButton& b) {
         return b.FontColorNormal() == kRed && b.FontColorMouse() == Rgb(0, 255, 0) &&
                b.AlignPosition() == TAligmentPosition::apRight &&
                b.NearMovedControl() == TNearMoved::nmRight && b.TopMarginText() == 3;
       })},
      {"stech button caption and font", Of<WTSPStechButton>(),
       {{"Caption", "Go"}, {"Font.Size", "17"}, {"Font.Bold", "true"}},
       Check<WTSPStechButton>([](WTSPStechButton& b) {
         return b.Caption() == "Go" && b.GetFont().size == 17 && b.GetFont().bold;
       })},
      {"label alignments in the designer's order", Of<WTSPLabel>(),
       {{"Alignment", "taRightJustify"}, {"Layout", "tlBottom"}, {"WordWrap", "true"}},
       Check<WTSPLabel>([](WTSPLabel& l) {
         return l.Alignment() == HAlign::kRight && l.Layout() == TTextLayout::tlBottom &&
                l.WordWrap();
       })},
      {"label centred by the enumeration's index", Of<WTSPLabel>(), {{"Alignment", "2"}},
       Check<WTSPLabel>([](WTSPLabel& l) { return l.Alignment() == HAlign::kCenter; })},
      {"label caption, colour and background colour", Of<WTSPLabel>(),
       {{"Caption", "Hello"}, {"FontColor", "255"}, {"Color", "clBlack"}, {"Transparent", "false"}},
       Check<WTSPLabel>([](WTSPLabel& l) {
         return l.Caption() == "Hello" && l.GetFont().color == kRed && l.BackColor() == kBlack &&
                !l.Transparent();
       })},
      {"colour label's font colour also colours its font", Of<WTSPLabelColor>(),
       {{"FontColor", "clRed"}, {"FontColorMouse", "clBlue"}},
       Check<WTSPLabelColor>([](WTSPLabelColor& l) {
         return l.GetFontColor() == kRed && l.GetFont().color == kRed &&
                l.FontColorMouse() == Rgb(0, 0, 255);
       })},
      {"label button's captions, one a line", Of<WTSPLabelButton>(),
       {{"CaptionList.Text", "one\r\ntwo\nthree"}, {"ItemIndex", "4"}, {"AlignPosition", "apLeft"}},
       Check<WTSPLabelButton>([](WTSPLabelButton& b) {
         return b.CaptionList() == std::vector<std::string>{"one", "two", "three"} &&
                b.ItemIndex() == 0 && b.AlignPosition() == TAligmentPosition::apLeft;
       })},
      {"check box", Of<WTSPCheckBox>(), {{"Checked", "True"}, {"Enabled", "false"}},
       Check<WTSPCheckBox>([](WTSPCheckBox& b) { return b.Checked() && b.Frame() == 5; })},
      {"slider keeps its position within its range", Of<WTSPSlider>(),
       {{"Max", "10"}, {"Position", "15"}},
       Check<WTSPSlider>([](WTSPSlider& s) { return s.Max() == 10 && s.Position() == 10; })},
      {"progress bar", Of<WTSPProgressPng>(),
       {{"DrawStyle", "dsMove"}, {"Max", "50"}, {"Position", "20"}, {"LeftRightMargin", "4"}},
       Check<WTSPProgressPng>([](WTSPProgressPng& p) {
         return p.DrawStyle() == TDrawStyle::dsMove && p.Max() == 50 && p.Position() == 20 &&
                p.LeftRightMargin() == 4;
       })},
      {"check slider", Of<WTSPCheckSlider>(), {{"EnabledPosition", "epRight"}, {"TextMargin", "6"}},
       Check<WTSPCheckSlider>([](WTSPCheckSlider& s) {
         return s.EnabledPosition() == TEnabledPosition::epRight && s.TextMargin() == 6;
       })},
      {"image strip keeps its cells at least 32 pixels", Of<TSPImageScroll>(),
       {{"MaxImageHeight", "10"}, {"ScrollSpeed", "5000"}, {"ShowGrid", "true"}},
       Check<TSPImageScroll>([](TSPImageScroll& s) {
         return s.MaxImageHeight() == 32 && s.ScrollSpeed() == 1000 && s.ShowGrid();
       })},
      {"page control's fields and fonts", Of<WTSPPageGraphicControl>(),
       {{"LineCount", "3"}, {"TabsTop", "7"}, {"FontLabels.Color", "clRed"},
        {"LabelFontDisable.Size", "9"}, {"DisabledAlpha", "true"}, {"Tabs.Text", "A\nB"}},
       Check<WTSPPageGraphicControl>([](WTSPPageGraphicControl& p) {
         return p.LineCount == 3 && p.TabsTop == 7 && p.FontLabels.color == kRed &&
                p.LabelFontDisable.size == 9 && p.DisabledAlpha &&
                p.Tabs() == std::vector<std::string>{"A", "B"};
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    Control* control = c.make(rig.surface);
    for (const auto& [name, text] : c.values) {
      const Status s = Set(*control, name, text);
      EXPECT_TRUE(s.ok()) << name << ": " << s.message();
    }
    EXPECT_TRUE(c.check(*control));
  }
}

// A skin's number the control could not draw is refused, so the skin is refused as a whole.
TEST(PublishedControls, NumbersTheControlCannotDrawAreRefused) {
  const struct {
    const char* name;
    Make make;
    const char* property;
    const char* value;
  } cases[] = {
      {"a gap that runs the strip's cells backwards", Of<TSPImageScroll>(), "SpaceImages", "-100"},
      {"a negative picture margin", Of<TSPImageScroll>(), "Margin", "-1"},
      {"a gap beyond any screen", Of<TSPImageScroll>(), "SpaceImages", "100000"},
      {"an opacity above 255", Of<WTSPImageButton>(), "AlphaBlendValue", "300"},
      {"a negative opacity", Of<WTSPPageGraphicControl>(), "DisableAlphaValue", "-1"},
  };
  for (const auto& c : cases) {
    Rig rig;
    Control* control = c.make(rig.surface);
    EXPECT_FALSE(Set(*control, c.property, c.value).ok()) << c.name;
  }
}

// Pictures: what the control does with a picture of its part (sizes follow the pictures as
// they do when the window sets them).
TEST(PublishedControls, PicturesReachTheirParts) {
  Rig rig;
  auto* button = rig.surface.Add<WTSPImageButton>();
  SetPicture(*button, "SkinImage", Strip(34, 32, 4));
  ASSERT_TRUE(Set(*button, "SkinEnable", "true").ok());
  EXPECT_EQ(button->BoundsRect().Width(), 34);
  EXPECT_EQ(button->BoundsRect().Height(), 32);
  button->SetEnabled(false);
  EXPECT_EQ(rig.PixelAt(5, 5), testing::FrameColour(3));

  auto* box = rig.surface.Add<WTSPCheckBox>();
  box->SetBounds(100, 0, 20, 20);
  SetPicture(*box, "Skin", Strip(13, 12, 6, true));
  EXPECT_EQ(box->BoundsRect(), (Rect{100, 0, 113, 12}));

  auto* stech = rig.surface.Add<WTSPStechButton>();
  SetPicture(*stech, "CenterPartButton", Bitmap(4, 27, kRed));
  EXPECT_EQ(stech->Height(), 27);

  auto* slider = rig.surface.Add<WTSPSlider>();
  SetPicture(*slider, "SliderButton", Bitmap(8, 21, kRed));
  EXPECT_EQ(slider->ThumbHeight(), 21);

  auto* pages = rig.surface.Add<WTSPPageGraphicControl>();
  SetPicture(*pages, "PictureBack", Bitmap(5, 6, kRed));
  EXPECT_EQ(pages->PictureBack.width(), 5);
  EXPECT_EQ(pages->PictureBack.height(), 6);
}

}  // namespace
}  // namespace quillon::controls
