#include "installer/ui/edit_stop.h"

#include <gtest/gtest.h>

#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/probe_control.h"

namespace quillon::ui {
namespace {

using testing::ProbeControl;

// A form with a control, a native edit's place and another control, in that Tab order.
struct EditStopRig {
  testing::FixedText text;
  fake::FakeWindowSystem system{&text};
  std::unique_ptr<Form> form = system.CreateForm({});
  Surface& surface = form->GetSurface();
  fake::FakeEdit* edit = static_cast<fake::FakeEdit*>(form->CreateEdit());
  ProbeControl* before = surface.Add<ProbeControl>();
  EditStop* stop = surface.Add<EditStop>(*edit);
  ProbeControl* after = surface.Add<ProbeControl>();
  EditStopRig() {
    before->SetBounds(10, 10, 20, 20);
    stop->SetBounds(40, 10, 100, 20);
    after->SetBounds(150, 10, 20, 20);
    before->tab_order = 0;
    stop->tab_order = 1;
    after->tab_order = 2;
  }
};

TEST(EditStop, TabPutsTheKeyboardIntoTheEditAndOnOutOfItBothWays) {
  EditStopRig rig;
  Surface& s = rig.surface;
  s.SetFocus(rig.before);
  EXPECT_TRUE(rig.form->KeyPressed(kKeyTab, 0));
  EXPECT_EQ(s.Focused(), rig.stop);
  EXPECT_TRUE(rig.edit->HasFocus());
  rig.edit->Type("C:\\Games\\");  // typing reaches the edit
  EXPECT_EQ(rig.edit->Text(), "C:\\Games\\");

  EXPECT_TRUE(rig.edit->PressKey(kKeyTab, 0));
  EXPECT_EQ(s.Focused(), rig.after);
  EXPECT_FALSE(rig.edit->HasFocus());
  EXPECT_TRUE(rig.form->KeyPressed(kKeyTab, kShift));
  EXPECT_TRUE(rig.edit->HasFocus());
  EXPECT_TRUE(rig.edit->PressKey(kKeyTab, kShift));
  EXPECT_EQ(s.Focused(), rig.before);
  EXPECT_FALSE(rig.edit->HasFocus());

  // A click into the edit gives its place the focus: Tab goes on from there.
  s.SetFocus(rig.after);
  rig.edit->Click();
  EXPECT_EQ(s.Focused(), rig.stop);
  EXPECT_TRUE(rig.edit->PressKey(kKeyTab, 0));
  EXPECT_EQ(s.Focused(), rig.after);

  // Enter in the edit is the window's: its place does not take it as a press.
  bool window_enter = false;
  rig.form->OnKeyDown = [&](int key) { return window_enter = key == kKeyEnter; };
  rig.edit->Click();
  EXPECT_TRUE(rig.edit->PressKey(kKeyEnter, 0));
  EXPECT_TRUE(window_enter);
  EXPECT_TRUE(rig.edit->HasFocus());
}

TEST(EditStop, AHiddenOrDisabledEditIsNoStopAndGivesTheKeyboardBack) {
  for (const bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    EditStopRig rig;
    Surface& s = rig.surface;
    s.SetFocus(rig.stop);
    ASSERT_TRUE(rig.edit->HasFocus());
    if (hide) {
      rig.edit->SetVisible(false);
    } else {
      rig.edit->SetEnabled(false);
    }
    EXPECT_FALSE(rig.edit->HasFocus());
    EXPECT_EQ(s.Focused(), nullptr);
    s.SetFocus(rig.before);
    EXPECT_TRUE(rig.form->KeyPressed(kKeyTab, 0));
    EXPECT_EQ(s.Focused(), rig.after);
    EXPECT_FALSE(rig.edit->HasFocus());
  }
}

}  // namespace
}  // namespace quillon::ui
