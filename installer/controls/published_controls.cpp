// What each skinned control lets data (a skin) set by name: the names and types its designer
// knows, on top of the position, size, visibility, hint and font every control publishes.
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

namespace quillon::controls {

using ui::Bitmap;
using ui::Color;
using ui::Picture;
using ui::PropertyTable;

namespace {

constexpr int kLargest = ui::kPublishedLargest;

const std::vector<std::string> kAlignPositions = {"apLeft", "apCenter", "apRight"};
const std::vector<std::string> kDrawStyles = {"dsStretch", "dsCopy", "dsMove"};

// A picture property whose control takes a bitmap.
template <class Set>
void BitmapValue(PropertyTable& table, std::string name, Set set) {
  table.PictureValue(std::move(name), [set](Picture p) { set(std::move(p.bitmap())); });
}

}  // namespace

void WTSPImageButton::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Boolean("SkinEnable", [this](bool v) { SetSkinEnable(v); });
  BitmapValue(table, "SkinImage", [this](Bitmap b) { SetSkinImage(std::move(b)); });
  BitmapValue(table, "BitmapDisable", [this](Bitmap b) { SetBitmapDisable(std::move(b)); });
  BitmapValue(table, "BitmapMove", [this](Bitmap b) { SetBitmapMove(std::move(b)); });
  BitmapValue(table, "BitmapDown", [this](Bitmap b) { SetBitmapDown(std::move(b)); });
  BitmapValue(table, "BitmapEnabledFalse", [this](Bitmap b) { SetBitmapEnabledFalse(std::move(b)); });
  table.Text("Caption", [this](const std::string& v) { SetCaption(v); });
  table.Boolean("Alpha", [this](bool v) { SetAlpha(v); });
  table.Integer("AlphaBlendValue", 0, 255, [this](int v) { SetAlphaBlendValue(v); });
}

void WTSPStechButton::Publish(PropertyTable& table) {
  Control::Publish(table);
  BitmapValue(table, "LeftPartButton", [this](Bitmap b) { SetLeftPartButton(std::move(b)); });
  BitmapValue(table, "CenterPartButton", [this](Bitmap b) { SetCenterPartButton(std::move(b)); });
  BitmapValue(table, "RightPartButton", [this](Bitmap b) { SetRightPartButton(std::move(b)); });
  BitmapValue(table, "LeftPartButtonMouse",
              [this](Bitmap b) { SetLeftPartButtonMouse(std::move(b)); });
  BitmapValue(table, "CenterPartButtonMouse",
              [this](Bitmap b) { SetCenterPartButtonMouse(std::move(b)); });
  BitmapValue(table, "RightPartButtonMouse",
              [this](Bitmap b) { SetRightPartButtonMouse(std::move(b)); });
  BitmapValue(table, "LeftPartButtonDisable",
              [this](Bitmap b) { SetLeftPartButtonDisable(std::move(b)); });
  BitmapValue(table, "CenterPartButtonDisable",
              [this](Bitmap b) { SetCenterPartButtonDisable(std::move(b)); });
  BitmapValue(table, "RightPartButtonDisable",
              [this](Bitmap b) { SetRightPartButtonDisable(std::move(b)); });
  table.Text("Caption", [this](const std::string& v) { SetCaption(v); });
  table.ColorValue("FontColorNormal", [this](Color c) { SetFontColorNormal(c); });
  table.ColorValue("FontColorMouse", [this](Color c) { SetFontColorMouse(c); });
  table.ColorValue("FontColorDisable", [this](Color c) { SetFontColorDisable(c); });
  table.Integer("TextMargin", -kLargest, kLargest, [this](int v) { SetTextMargin(v); });
  table.Integer("TopMarginText", -kLargest, kLargest, [this](int v) { SetTopMarginText(v); });
  table.Integer("RightMargin", -kLargest, kLargest, [this](int v) { SetRightMargin(v); });
  table.Boolean("AutoSize", [this](bool v) { SetAutoSize(v); });
  table.Enumeration("AlignPosition", kAlignPositions,
                    [this](int i) { SetAlignPosition(TAligmentPosition(i)); });
  table.Boolean("Transparent", [this](bool v) { SetTransparent(v); });
  table.Enumeration("NearMovedControl", {"nmLeft", "nmNone", "nmRight"},
                    [this](int i) { SetNearMovedControl(TNearMoved(i)); });
}

void WTSPLabelButton::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Object("CaptionList", [this] {
    return ui::StringsProperties([this](std::vector<std::string> v) { SetCaptionList(std::move(v)); });
  });
  table.Integer("ItemIndex", [this](int v) { SetItemIndex(v); });
  table.Enumeration("AlignPosition", kAlignPositions,
                    [this](int i) { SetAlignPosition(TAligmentPosition(i)); });
  table.ColorValue("FontColorNormal", [this](Color c) { SetFontColorNormal(c); });
  table.ColorValue("FontColorMouse", [this](Color c) { SetFontColorMouse(c); });
  table.Integer("TextMargin", -kLargest, kLargest, [this](int v) { SetTextMargin(v); });
  BitmapValue(table, "LeftSkinButton", [this](Bitmap b) { SetLeftSkinButton(std::move(b)); });
  BitmapValue(table, "RightSkinButton", [this](Bitmap b) { SetRightSkinButton(std::move(b)); });
  BitmapValue(table, "LeftSkinButtonMouse",
              [this](Bitmap b) { SetLeftSkinButtonMouse(std::move(b)); });
  BitmapValue(table, "RightSkinButtonMouse",
              [this](Bitmap b) { SetRightSkinButtonMouse(std::move(b)); });
}

void TSPLabel::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Text("Caption", [this](const std::string& v) { SetCaption(v); });
  // The designer's order of its alignments.
  table.Enumeration("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"}, [this](int i) {
    static constexpr ui::HAlign kAlignments[] = {ui::HAlign::kLeft, ui::HAlign::kRight,
                                                 ui::HAlign::kCenter};
    SetAlignment(kAlignments[i]);
  });
  table.Enumeration("Layout", {"tlTop", "tlCenter", "tlBottom"},
                    [this](int i) { SetLayout(TTextLayout(i)); });
  table.Boolean("WordWrap", [this](bool v) { SetWordWrap(v); });
  table.Boolean("AutoSize", [this](bool v) { SetAutoSize(v); });
  table.Enumeration("EllipsisPosition", {"epNone", "epEndEllipsis"},
                    [this](int i) { SetEllipsisPosition(TEllipsisPosition(i)); });
  table.Boolean("ShowAccelChar", [this](bool v) { SetShowAccelChar(v); });
  table.Boolean("Transparent", [this](bool v) { SetTransparent(v); });
  table.ColorValue("Color", [this](Color c) { SetBackColor(c); });
}

void WTSPLabel::Publish(PropertyTable& table) {
  TSPLabel::Publish(table);
  table.ColorValue("FontColor", [this](Color c) { SetFontColor(c); });
}

void WTSPLabelColor::Publish(PropertyTable& table) {
  TSPLabel::Publish(table);
  table.ColorValue("FontColor", [this](Color c) { SetFontColor(c); });
  table.ColorValue("FontColorMouse", [this](Color c) { SetFontColorMouse(c); });
}

void WTSPCheckBox::Publish(PropertyTable& table) {
  Control::Publish(table);
  BitmapValue(table, "Skin", [this](Bitmap b) { SetSkin(std::move(b)); });
  table.Boolean("Checked", [this](bool v) { SetChecked(v); });
}

void WTSPSlider::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Integer("Min", [this](int v) { SetMin(v); });
  table.Integer("Max", [this](int v) { SetMax(v); });
  table.Integer("Position", [this](int v) { SetPosition(v); });
  BitmapValue(table, "SliderImage", [this](Bitmap b) { SetSliderImage(std::move(b)); });
  BitmapValue(table, "SliderButton", [this](Bitmap b) { SetSliderButton(std::move(b)); });
}

void WTSPProgressPng::Publish(PropertyTable& table) {
  Control::Publish(table);
  BitmapValue(table, "BackgroundImage", [this](Bitmap b) { SetBackgroundImage(std::move(b)); });
  BitmapValue(table, "ProgressImage", [this](Bitmap b) { SetProgressImage(std::move(b)); });
  BitmapValue(table, "DecorImage", [this](Bitmap b) { SetDecorImage(std::move(b)); });
  BitmapValue(table, "LeftImage", [this](Bitmap b) { SetLeftImage(std::move(b)); });
  BitmapValue(table, "RightImage", [this](Bitmap b) { SetRightImage(std::move(b)); });
  table.Integer("TopBottomMargin", -kLargest, kLargest, [this](int v) { SetTopBottomMargin(v); });
  table.Integer("LeftRightMargin", -kLargest, kLargest, [this](int v) { SetLeftRightMargin(v); });
  table.Enumeration("DrawStyle", kDrawStyles, [this](int i) { SetDrawStyle(TDrawStyle(i)); });
  table.Integer("Min", [this](int v) { SetMin(v); });
  table.Integer("Max", [this](int v) { SetMax(v); });
  table.Integer("Position", [this](int v) { SetPosition(v); });
}

void WTSPProgressBar::Publish(PropertyTable& table) {
  Control::Publish(table);
  BitmapValue(table, "BackgroundImage", [this](Bitmap b) { SetBackgroundImage(std::move(b)); });
  BitmapValue(table, "LeftImage", [this](Bitmap b) { SetLeftImage(std::move(b)); });
  BitmapValue(table, "CenterImage", [this](Bitmap b) { SetCenterImage(std::move(b)); });
  BitmapValue(table, "RightImage", [this](Bitmap b) { SetRightImage(std::move(b)); });
  table.PictureValue("ProgressImage", [this](Picture p) { SetProgressImage(std::move(p)); });
  table.Integer("TopBottomMargin", -kLargest, kLargest, [this](int v) { SetTopBottomMargin(v); });
  table.Integer("LeftRightMargin", -kLargest, kLargest, [this](int v) { SetLeftRightMargin(v); });
  table.Enumeration("DrawOrientation", {"pdoVertical", "pdoHorizontal"},
                    [this](int i) { SetDrawOrientation(TProgressDrawOrientation(i)); });
  table.Enumeration("DrawStyle", kDrawStyles, [this](int i) { SetDrawStyle(TDrawStyle(i)); });
  table.Integer("Min", [this](int v) { SetMin(v); });
  table.Integer("Max", [this](int v) { SetMax(v); });
  table.Integer("Position", [this](int v) { SetPosition(v); });
}

void WTSPCheckSlider::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Text("CaptionLeft", [this](const std::string& v) { SetCaptionLeft(v); });
  table.Text("CaptionRight", [this](const std::string& v) { SetCaptionRight(v); });
  table.Enumeration("EnabledPosition", {"epLeft", "epRight"},
                    [this](int i) { SetEnabledPosition(TEnabledPosition(i)); });
  table.Enumeration("AlignPosition", kAlignPositions,
                    [this](int i) { SetAlignPosition(TAligmentPosition(i)); });
  table.Integer("TextMargin", -kLargest, kLargest, [this](int v) { SetTextMargin(v); });
  const std::pair<const char*, Bitmap Pictures::*> pictures[] = {
      {"LEnabled1", &Pictures::LEnabled1},
      {"LEnabled2", &Pictures::LEnabled2},
      {"LEnabledCenter", &Pictures::LEnabledCenter},
      {"REnabled1", &Pictures::REnabled1},
      {"REnabled2", &Pictures::REnabled2},
      {"REnabledCenter", &Pictures::REnabledCenter},
      {"LDisable2", &Pictures::LDisable2},
      {"RDisable1", &Pictures::RDisable1},
      {"DisableCenter", &Pictures::DisableCenter},
      {"LEnabledCenterMouse", &Pictures::LEnabledCenterMouse},
      {"REnabledCenterMouse", &Pictures::REnabledCenterMouse},
      {"LDisableMouse2", &Pictures::LDisableMouse2},
      {"RDisableMouse1", &Pictures::RDisableMouse1},
      {"DisableCenterMouse", &Pictures::DisableCenterMouse},
  };
  for (const auto& [name, member] : pictures) {
    BitmapValue(table, name, [this, member = member](Bitmap b) {
      Pictures changed = MutablePictures();
      changed.*member = std::move(b);
      SetPictures(std::move(changed));
    });
  }
}

void TSPImageScroll::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.Integer("SpaceImages", 0, TSPImageScroll::kMaxSpace, [this](int v) { SetSpaceImages(v); });
  table.Integer("MaxImageHeight", -kLargest, kLargest, [this](int v) { SetMaxImageHeight(v); });
  table.Boolean("ShowGrid", [this](bool v) { SetShowGrid(v); });
  table.Integer("GridLineWidth", [this](int v) { SetGridLineWidth(v); });
  table.Integer("Margin", 0, kLargest, [this](int v) { SetMargin(v); });
  table.Integer("ScrollSpeed", [this](int v) { SetScrollSpeed(v); });
  table.Boolean("DrawShadow", [this](bool v) { SetDrawShadow(v); });
}

void WTSPPageGraphicControl::Publish(PropertyTable& table) {
  Control::Publish(table);
  // Plain fields: each change repaints.
  auto integer = [&](const char* name, int WTSPPageGraphicControl::*field) {
    table.Integer(name, -kLargest, kLargest, [this, field](int v) {
      this->*field = v;
      Invalidate();
    });
  };
  auto color = [&](const char* name, Color WTSPPageGraphicControl::*field) {
    table.ColorValue(name, [this, field](Color v) {
      this->*field = v;
      Invalidate();
    });
  };
  auto boolean = [&](const char* name, bool WTSPPageGraphicControl::*field) {
    table.Boolean(name, [this, field](bool v) {
      this->*field = v;
      Invalidate();
    });
  };
  auto bitmap = [&](const char* name, Bitmap WTSPPageGraphicControl::*field) {
    table.PictureValue(name, [this, field](Picture p) {
      this->*field = std::move(p.bitmap());
      Invalidate();
    });
  };
  auto font = [&](const char* name, ui::Font WTSPPageGraphicControl::*field) {
    table.Object(name, [this, field] {
      return ui::FontProperties([this, field] { return this->*field; },
                                [this, field](const ui::Font& f) {
                                  this->*field = f;
                                  Invalidate();
                                });
    });
  };
  table.Object("Tabs", [this] {
    return ui::StringsProperties([this](std::vector<std::string> v) { SetTabs(std::move(v)); });
  });
  BitmapValue(table, "TabSkin", [this](Bitmap b) { SetTabSkin(std::move(b)); });
  BitmapValue(table, "TabSkinMouse", [this](Bitmap b) { SetTabSkinMouse(std::move(b)); });
  BitmapValue(table, "ActiveTabSkin", [this](Bitmap b) { SetActiveTabSkin(std::move(b)); });
  integer("TabsTop", &WTSPPageGraphicControl::TabsTop);
  integer("TabBufferHeight", &WTSPPageGraphicControl::TabBufferHeight);
  color("TabTransparentColor", &WTSPPageGraphicControl::TabTransparentColor);
  integer("MaxTabsWidth", &WTSPPageGraphicControl::MaxTabsWidth);
  integer("MaxWidthTab", &WTSPPageGraphicControl::MaxWidthTab);
  bitmap("BackgroundImage", &WTSPPageGraphicControl::BackgroundImage);
  bitmap("PictureBack", &WTSPPageGraphicControl::PictureBack);
  bitmap("PictureBackDisable", &WTSPPageGraphicControl::PictureBackDisable);
  bitmap("PictureLabel", &WTSPPageGraphicControl::PictureLabel);
  font("FontLabels", &WTSPPageGraphicControl::FontLabels);
  color("FontColorDisableImages", &WTSPPageGraphicControl::FontColorDisableImages);
  table.Text("LabelDisableText", [this](const std::string& v) {
    LabelDisableText = v;
    Invalidate();
  });
  font("LabelFontDisable", &WTSPPageGraphicControl::LabelFontDisable);
  integer("LabelDisableDeltaWidth", &WTSPPageGraphicControl::LabelDisableDeltaWidth);
  integer("LabelDisableDeltaTop", &WTSPPageGraphicControl::LabelDisableDeltaTop);
  boolean("DisabledAlpha", &WTSPPageGraphicControl::DisabledAlpha);
  table.Integer("DisableAlphaValue", 0, 255, [this](int v) {
    DisableAlphaValue = v;
    Invalidate();
  });
  integer("LeftFirstImageMargin", &WTSPPageGraphicControl::LeftFirstImageMargin);
  integer("TopFirstImageMargin", &WTSPPageGraphicControl::TopFirstImageMargin);
  integer("TopImageMargin", &WTSPPageGraphicControl::TopImageMargin);
  integer("ImageMargin", &WTSPPageGraphicControl::ImageMargin);
  integer("LineCount", &WTSPPageGraphicControl::LineCount);
  color("TransparentColor", &WTSPPageGraphicControl::TransparentColor);
  boolean("Transparent", &WTSPPageGraphicControl::Transparent);
}

}  // namespace quillon::controls
