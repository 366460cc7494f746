#include <gtest/gtest.h>

#include "installer/controls/page_graphic_control.h"
#include "installer/controls/testing/rig.h"

namespace quillon::controls {
namespace {

using namespace ui;
using testing::Rig;

const char* kLangs =
    "[ru]\n0=Модель заменена на <model>\n1=Заменено\n"
    "[en]\n0=Model is replaced by <model>\n1=Replaced\n"
    "[de]\n0=Das Modell wird durch <model> ersetzt\n1=Ersetzt\n";

std::string Sheet(int number, const std::string& en, const std::string& ru = "") {
  std::string s = "[" + std::to_string(number) + "]\nen=" + en + "\n";
  if (!ru.empty()) s += "ru=" + ru + "\n";
  return s;
}

struct PageRig : Rig {
  WTSPPageGraphicControl* pages;
  PageRig() {
    pages = surface.Add<WTSPPageGraphicControl>();
    pages->SetBounds(0, 0, 300, 300);
    pages->Langs = kLangs;
    pages->TabsTop = 10;
    pages->SetTabSkin(Bitmap(20, 20, Rgb(0, 0, 100)));
    pages->SetActiveTabSkin(Bitmap(20, 20, Rgb(0, 0, 200)));
    pages->TopFirstImageMargin = 5;
    pages->LeftFirstImageMargin = 8;
    pages->TopImageMargin = 30;
    pages->ImageMargin = 12;
    pages->LineCount = 3;
    pages->PictureBack = Bitmap(40, 40, Rgb(0, 90, 0));
    pages->PictureBackDisable = Bitmap(40, 40, Rgb(90, 0, 0));
    pages->LabelDisableDeltaTop = 20;
  }
  int AddPage(const char* en, int number) {
    return pages->AddPage(Sheet(number, en, std::string("ru ") + en), number, "en");
  }
  void Add(int page, int number, const std::string& name, Color c = Rgb(0, 0, 0)) {
    Bitmap pic(40, 40, kTransparent);
    pic.Set(20, 20, c);
    pages->AddImage(name, page, pic, true, Sheet(number, name), "", number);
  }
  std::vector<int> Numbers(int page) const {
    std::vector<int> n;
    for (const auto& im : pages->Pages()[std::size_t(page)].images) n.push_back(im.number);
    return n;
  }
};

TEST(PageGraphicControl, NothingIsDrawnWithoutBothTabSkins) {
  Rig rig;
  auto* p = rig.surface.Add<WTSPPageGraphicControl>();
  p->SetBounds(0, 0, 50, 50);
  p->BackgroundImage = Bitmap(50, 50, Rgb(1, 2, 3));
  p->SetTabSkin(Bitmap(10, 10, kBlack));
  EXPECT_EQ(rig.PixelAt(5, 5), kWhite);
  p->SetTabSkin(Bitmap());
  p->SetActiveTabSkin(Bitmap(10, 10, kBlack));
  EXPECT_EQ(rig.PixelAt(5, 5), kWhite);
  p->SetTabSkin(Bitmap(10, 10, kBlack));
  EXPECT_EQ(rig.PixelAt(40, 40), Rgb(1, 2, 3));
}

TEST(PageGraphicControl, SetLanguageSortsByCaptionWithTheSkinModelFirst) {
  PageRig rig;
  int cars = rig.AddPage("Cars", 1);
  rig.Add(cars, 411, "infernus");
  rig.Add(cars, 43948, "Skin");
  rig.Add(cars, 400, "Landstalker");
  rig.Add(cars, 541, "Bullet");
  rig.Add(cars, 402, "buffalo");
  rig.pages->SetLanguage("en");
  EXPECT_EQ(rig.Numbers(cars), (std::vector<int>{43948, 402, 541, 411, 400}));
  rig.pages->SetLanguage("ru");
  EXPECT_EQ(rig.pages->Tabs()[0], "ru Cars");
  EXPECT_EQ(rig.pages->LabelDisableText, "Заменено");
  rig.pages->SetLanguage("fr");  // no French texts: English
  EXPECT_EQ(rig.pages->Tabs()[0], "Cars");
  EXPECT_EQ(rig.pages->LabelDisableText, "Replaced");
}

TEST(PageGraphicControl, DisabledImagesTheirLookAndHint) {
  PageRig rig;
  int page = rig.AddPage("Cars", 1);
  rig.Add(page, 411, "Infernus");
  rig.Add(page, 43948, "Skin");
  rig.Add(page, 400, "Land");
  rig.pages->SetLanguage("en");  // 43948, 411, 400
  rig.pages->SetDisabledNames({"411=Sports pack", "43948=Skin pack", "400="});
  EXPECT_EQ(rig.pages->GenerateLangPhrase("X"), "Model is replaced by X");
  EXPECT_EQ(rig.pages->GenerateLangPhrase(""), "");

  // Grid top = 20 + 5 + 10 = 35; cells 40 wide + 12, rows 40 high + 30.
  Bitmap shot = rig.surface.RenderAll();
  EXPECT_EQ(shot.At(9, 36), Rgb(0, 90, 0));   // 43948 is never shown disabled
  EXPECT_EQ(shot.At(61, 36), Rgb(90, 0, 0));  // 411
  EXPECT_EQ(shot.At(113, 36), Rgb(0, 90, 0)); // 400: an empty name does not disable

  rig.Move(65, 40);
  EXPECT_EQ(rig.pages->HintAt({65, 40}), "Model is replaced by Sports pack");
  EXPECT_EQ(rig.pages->HintAt({10, 40}), "");
  rig.pages->SetLanguage("de");
  EXPECT_EQ(rig.pages->HintAt({65, 40}), "Das Modell wird durch Sports pack ersetzt");
  // Enabled again, with no paint in between: the hint is its whole caption, which the
  // 40-pixel picture shortens.
  rig.pages->SetDisabledNames({});
  EXPECT_EQ(rig.pages->HintAt({65, 40}), "Infernus");
  EXPECT_TRUE(rig.pages->Pages()[0].images[1].enabled);
}

TEST(PageGraphicControl, ImageGeometryScrollAndLongCaptions) {
  PageRig rig;
  int page = rig.AddPage("Cars", 1);
  for (int i = 0; i < 7; ++i) rig.Add(page, 400 + i, "Car" + std::to_string(i));
  rig.pages->SetLanguage("en");
  rig.pages->Layout();
  const auto& images = rig.pages->Pages()[0].images;
  struct Case {
    int k;
    Rect rect;
  } cases[] = {
      {0, {8, 35, 48, 75}},
      {2, {8 + 2 * 52, 35, 8 + 2 * 52 + 40, 75}},
      {3, {8, 35 + 70, 48, 75 + 70}},
      {6, {8, 35 + 140, 48, 75 + 140}},
  };
  for (const Case& c : cases) EXPECT_EQ(images[std::size_t(c.k)].rect, c.rect) << c.k;

  rig.pages->Scroll(70);
  EXPECT_EQ(rig.pages->ScrollOffset(), -70);
  rig.surface.ClearDirty();
  rig.timers.Advance(19);
  EXPECT_TRUE(rig.surface.Dirty().Empty());  // repainted after a 20 ms pause
  rig.timers.Advance(1);
  EXPECT_FALSE(rig.surface.Dirty().Empty());
  rig.pages->Layout();
  EXPECT_EQ(images[3].rect.top, 35);

  // A caption wider than its picture (40 px = 5 characters) is shortened; its hint is the
  // whole caption. Hints need no paint before them: the place is the one scrolled to now.
  rig.pages->AddImage("Long name", page, Bitmap(40, 40, kBlack), true, "", "", 900);
  EXPECT_EQ(rig.pages->HintAt({61, 35 + 140 - 70 + 1}), "Long name");  // row 2, column 1
  EXPECT_EQ(rig.pages->HintAt({9, 35 + 1}), "");                        // "Car3", whole
  rig.pages->Scroll(0);
  EXPECT_EQ(rig.pages->HintAt({61, 35 + 140 + 1}), "Long name");
  rig.surface.RenderAll();
  EXPECT_EQ(rig.pages->HintAt({61, 35 + 140 + 1}), "Long name");
}

// The phrases follow the Langs text as it is now, however often it changes.
TEST(PageGraphicControl, ChangedLangsTextIsReadAgain) {
  PageRig rig;
  rig.pages->SetLanguage("de");
  EXPECT_EQ(rig.pages->GenerateLangPhrase("X"), "Das Modell wird durch X ersetzt");
  rig.pages->Langs = "[en]\n0=<model> took its place\n1=Taken\n";
  EXPECT_EQ(rig.pages->GenerateLangPhrase("X"), "X took its place");
  rig.pages->SetLanguage("en");
  EXPECT_EQ(rig.pages->LabelDisableText, "Taken");
}

// Pictures larger than the frame behind them take the frame's place and are cut to it: the
// columns stay where the frame's size puts them.
TEST(PageGraphicControl, PicturesLargerThanTheFrameAreCutToIt) {
  PageRig rig;
  int page = rig.AddPage("Cars", 1);
  for (int i = 0; i < 3; ++i) {
    rig.pages->AddImage("Big" + std::to_string(i), page, Bitmap(200, 150, Rgb(200, 0, 0)), true,
                        Sheet(500 + i, "Big"), "", 500 + i);
  }
  rig.pages->SetLanguage("en");
  rig.pages->Layout();
  const auto& images = rig.pages->Pages()[0].images;
  EXPECT_EQ(images[2].rect, (Rect{8 + 2 * 52, 35, 8 + 2 * 52 + 40, 75}));
  const Bitmap drawn = rig.surface.RenderAll();
  EXPECT_EQ(drawn.At(images[0].rect.left + 39, 40), Rgb(200, 0, 0));
  // The margin right of the first cell, and the space right of the last, stay clear.
  EXPECT_NE(drawn.At(images[0].rect.right + 5, 40), Rgb(200, 0, 0));
  EXPECT_NE(drawn.At(images[2].rect.right + 5, 40), Rgb(200, 0, 0));
}

TEST(PageGraphicControl, TabsAndImageClicks) {
  PageRig rig;
  int cars = rig.AddPage("Cars", 1);
  int bikes = rig.AddPage("Bikes", 2);
  rig.Add(cars, 411, "Infernus");
  rig.Add(bikes, 522, "NRG");
  rig.Add(bikes, 521, "FCR");
  rig.pages->SetLanguage("en");
  std::vector<std::string> events;
  rig.pages->OnTabClick = [&](Control&, const std::string& caption, int index) {
    events.push_back("tab " + caption + " " + std::to_string(index));
  };
  rig.pages->OnImageClick = [&](const std::string& caption, int number, const std::string& tab,
                                int index, const std::string&) {
    events.push_back("image " + caption + " " + std::to_string(number) + " " + tab + " " +
                     std::to_string(index));
  };
  rig.pages->OnClick = [&](Control&) { events.push_back("click"); };
  rig.pages->Layout();
  Rect tab1 = rig.pages->Pages()[1].tab_rect;
  EXPECT_EQ(tab1.top, 10);
  rig.Click(tab1.left + 2, 15);
  rig.Click(tab1.left + 2, 15);  // already active: no tab event
  EXPECT_EQ(rig.pages->ActiveTabIndex(), 1);
  rig.Click(9 + 52, 40);  // second image of the bikes: NRG (sorted after FCR)
  rig.Click(200, 200);
  EXPECT_EQ(events, (std::vector<std::string>{"tab Bikes 1", "click", "click", "image NRG 522 Bikes 1", "click"}));
  EXPECT_EQ(rig.pages->HintAt({tab1.left + 2, 15}), "Bikes");

  Bitmap prepared = rig.pages->GetPreparedPicture(0, 0, false);
  EXPECT_EQ(prepared.At(0, 0), Rgb(0, 90, 0));
  rig.pages->SetDisabledNames({"411=pack"});
  EXPECT_EQ(rig.pages->GetPreparedPicture(0, 0, false).At(0, 0), Rgb(90, 0, 0));
  EXPECT_EQ(rig.pages->GetPreparedPicture(0, 0, true).At(0, 0), kTransparent);
  EXPECT_TRUE(rig.pages->GetPreparedPicture(5, 0, true).empty());
  EXPECT_NE(rig.pages->FGetPicture(1), nullptr);
  EXPECT_EQ(rig.pages->FGetPicture(2), nullptr);
}

TEST(PageGraphicControl, ScrollCountFollowsItsFormula) {
  // Control 300 high, F = 5, tab skin 20 + TopImageMargin 30 = P 50: rows = 5, remainder 45;
  // step = 40 + 30 = 70; LineCount 3.
  struct Case {
    int images, count;
  } cases[] = {
      {0, 0},   {6, 0},    {7, 0},    {9, 0},    {10, 70},
      {12, 70}, {13, 140}, {15, 140}, {16, 210}, {30, 490},
  };
  for (const Case& c : cases) {
    PageRig rig;
    int page = rig.AddPage("Cars", 1);
    for (int i = 0; i < c.images; ++i) rig.Add(page, 400 + i, "c");
    EXPECT_EQ(rig.pages->GetScrollCount(), c.count) << c.images;
  }
  Rig empty;
  auto* p = empty.surface.Add<WTSPPageGraphicControl>();
  EXPECT_EQ(p->GetScrollCount(), 0);
  p->Scroll(10);  // no pages: nothing moves
  EXPECT_EQ(p->ScrollOffset(), 0);
}

}  // namespace
}  // namespace quillon::controls
