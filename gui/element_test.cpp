#include "gui/element.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/gui.h"
#include "gui/gui_main.h"
#include "gui/testing/fake_game.h"
#include "gui/widgets/label.h"
#include "gui/widgets/window.h"

namespace gui {
namespace {

using testing::GuiFixture;

class Counting : public GUIElement {
 public:
  explicit Counting(GUIMain* root) {
    owner = root;
    root->AddElement(this);
  }
  void Process() override { ++processed; }
  void Render() override { ++rendered; }
  int processed = 0;
  int rendered = 0;
};

std::vector<GUIElement*> Elements(GUIElementNode* head) {
  std::vector<GUIElement*> elements;
  ForEachElement(head, [&](GUIElement* e) { elements.push_back(e); });
  return elements;
}

TEST(ElementListTest, RemovalKeepsTheOthersInOrder) {
  GUIElement a, b, c, stranger;
  struct Case {
    std::vector<GUIElement*> start;
    GUIElement* removed;
    std::vector<GUIElement*> left;
  };
  const Case cases[] = {
      {{&a}, &a, {}},
      {{&a, &b, &c}, &a, {&b, &c}},
      {{&a, &b, &c}, &b, {&a, &c}},
      {{&a, &b, &c}, &c, {&a, &b}},
      {{&a, &b}, &stranger, {&a, &b}},
      {{}, &a, {}},
  };
  for (const Case& test : cases) {
    GUIElementNode head;
    for (GUIElement* e : test.start) head.AddElement(e);
    head.RemoveElement(test.removed);
    EXPECT_EQ(Elements(&head), test.left);
    EXPECT_EQ(head.GetFirstElement(), test.left.empty() ? nullptr : test.left.front());
    EXPECT_EQ(head.GetLastElement(), test.left.empty() ? nullptr : test.left.back());
    EXPECT_EQ(head.GetLastNode()->GetFirstNode(), &head);
  }
}

TEST(ElementListTest, AListEmptiedAndFilledAgainUsesItsHead) {
  GUIElement a, b;
  GUIElementNode head;
  head.AddElement(&a);
  head.RemoveElement(&a);
  EXPECT_EQ(head.element, nullptr);
  head.AddElement(&b);
  EXPECT_EQ(head.element, &b);
  EXPECT_EQ(head.next, nullptr);
}

TEST(RootTest, RemovingTheFirstOfThreeProcessesEachOtherOnce) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  Counting a(root), b(root), c(root);
  root->RemoveElement(&a);
  testing::RunFrame();
  EXPECT_EQ(a.processed, 0);
  EXPECT_EQ(b.processed, 1);
  EXPECT_EQ(c.processed, 1);
  EXPECT_EQ(c.rendered, 1);
}

TEST(RootTest, RootsAreVisitedInSlotOrderUpToTheirCount) {
  GuiFixture fixture;
  GUIMain* first = GUIMain::Create(nullptr, nullptr, nullptr);
  GUIMain* second = GUIMain::Create(nullptr, nullptr, nullptr);
  Counting a(first), b(second);
  GUI::RemoveGUI(first);
  EXPECT_EQ(GUI::Instance->root_count, 1);
  EXPECT_EQ(GUI::Instance->roots[1], second);
  testing::RunFrame();
  EXPECT_EQ(a.processed, 0);
  EXPECT_EQ(b.processed, 1);
  GUI::AddGUI(second);  // a root twice takes two slots, and both go on removal
  EXPECT_EQ(GUI::Instance->root_count, 2);
  GUI::RemoveGUI(second);
  EXPECT_EQ(GUI::Instance->root_count, 0);
}

TEST(RootTest, TheTenThousandAndFirstRootIsIgnored) {
  GuiFixture fixture;
  GUIMain root{};
  for (int i = 0; i < GUI::kMaxRoots; ++i) GUI::AddGUI(&root);
  GUIMain extra{};
  GUI::AddGUI(&extra);
  EXPECT_EQ(GUI::Instance->root_count, GUI::kMaxRoots);
  for (GUIMain* slot : GUI::Instance->roots) EXPECT_EQ(slot, &root);
  GUI::RemoveGUI(&root);
  EXPECT_EQ(GUI::Instance->root_count, 0);
}

TEST(RootTest, DestroyedElementsLeaveTheirRootAndTheirWindow) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  GUIWindow* window = GUIWindow::Create(root, 100, 100, 300, 200);
  GUILabel* inside = GUILabel::Create(root, 10, 10, const_cast<char*>("in"), 20, nullptr,
                                      TEXT_ALIGN_LEFT);
  GUILabel* top = GUILabel::Create(root, 10, 10, const_cast<char*>("top"), 20, nullptr,
                                   TEXT_ALIGN_LEFT);
  window->AddElement(inside);
  EXPECT_EQ(Elements(root->elements), (std::vector<GUIElement*>{window, top}));
  EXPECT_EQ(Elements(window->children), (std::vector<GUIElement*>{inside}));
  inside->Destroy();
  EXPECT_EQ(Elements(window->children), std::vector<GUIElement*>{});
  top->Destroy();
  window->Destroy();
  EXPECT_EQ(Elements(root->elements), std::vector<GUIElement*>{});
}

// An element that leaves its list (root's or window's) from its own Process.
class Leaving : public Counting {
 public:
  explicit Leaving(GUIMain* root) : Counting(root) {}
  void Process() override {
    Counting::Process();
    if (parent != nullptr) {
      parent->RemoveElement(this);
    } else {
      owner->RemoveElement(this);
    }
  }
};

TEST(RootTest, AnElementLeavingDuringProcessLeavesTheWalkIntact) {
  for (const bool in_window : {false, true}) {
    for (int leaving_at = 0; leaving_at < 4; ++leaving_at) {
      SCOPED_TRACE(::testing::Message() << "window " << in_window << ", position " << leaving_at);
      GuiFixture fixture;
      GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
      GUIWindow* window = nullptr;
      if (in_window) {
        window = GUIWindow::Create(root, 100, 100, 300, 200);
        window->SetRenderState(true);
      }
      std::vector<std::unique_ptr<Counting>> elements;
      for (int i = 0; i < 4; ++i) {
        elements.push_back(i == leaving_at ? std::make_unique<Leaving>(root)
                                           : std::make_unique<Counting>(root));
        elements.back()->SetRenderState(true);
        if (in_window) window->AddElement(elements.back().get());
      }
      testing::RunFrame();
      testing::RunFrame();
      std::vector<GUIElement*> left;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(elements[i]->processed, i == leaving_at ? 1 : 2) << i;
        if (i != leaving_at) left.push_back(elements[i].get());
      }
      EXPECT_EQ(Elements(in_window ? window->children : root->elements), left);
      for (auto& element : elements) {
        element->owner = nullptr;
        element->parent = nullptr;
      }
    }
  }
}

TEST(RootTest, InitDestroysTheRegisteredRootsAndStartsAfresh) {
  GuiFixture fixture;
  GUIMain* root = GUIMain::Create(nullptr, nullptr, nullptr);
  GUIMain* second = GUIMain::Create(nullptr, nullptr, nullptr);
  GUIMain* third = GUIMain::Create(nullptr, nullptr, nullptr);
  GUI::SetFontsPath(const_cast<char*>("\\OTHER\\"));
  GUI::GameVersion = 3;
  GUI::Init();
  EXPECT_EQ(root->font, nullptr);
  EXPECT_EQ(second->font, nullptr);
  EXPECT_EQ(third->font, nullptr);
  EXPECT_EQ(GUI::Instance->root_count, 0);
  EXPECT_STREQ(GUI::Instance->fonts_path, "\\DATA\\FONTS\\");
  EXPECT_EQ(fixture.game.selected_version, 3);
}

}  // namespace
}  // namespace gui
