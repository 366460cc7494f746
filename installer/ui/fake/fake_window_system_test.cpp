/*
 * Drives the in-memory window system as tests use it: forms centred on an owner or the work area,
 * DPI scaling of window bounds, clicks and paint, messages posted across threads but delivered
 * only by ProcessMessages, scripted folder dialogs, and recorded boxes, menus, edits, taskbar
 * progress and clipboard.
 */
#include "installer/ui/fake/fake_window_system.h"

#include <gtest/gtest.h>

#include <thread>

#include "installer/ui/testing/fixed_text.h"
#include "installer/ui/testing/probe_control.h"

namespace quillon::ui::fake {
namespace {

TEST(FakeWindowSystem, FormsCentreOnTheirOwnerOrTheWorkArea) {
  testing::FixedText text;
  FakeWindowSystem system(&text, {0, 0, 1000, 800});
  FormOptions main;
  main.client_size = {400, 200};
  auto form = system.CreateForm(main);
  // At 96 DPI the window is the client size, centred on the work area: left (1000 - 400) / 2 =
  // 300, top (800 - 200) / 2 = 300.
  EXPECT_EQ(form->ScreenBounds(), (Rect{300, 300, 700, 500}));
  form->MoveTo({0, 0});
  FormOptions child;
  child.client_size = {100, 100};
  child.owner = form.get();
  auto viewer = system.CreateForm(child);
  // The owner, moved to 0,0, spans 400 x 200, so the child sits at (400 - 100) / 2 = 150 and (200
  // - 100) / 2 = 50.
  EXPECT_EQ(viewer->ScreenBounds(), (Rect{150, 50, 250, 150}));
  EXPECT_EQ(viewer->GetSurface().ClientSize(), (Size{100, 100}));
}

// At 150 % the window is 1.5 times larger on the screen while its layout stays logical: a
// click at screen (150,150) of the client hits the control at logical (100,100), the paint has
// the screen's size, and a move to a 96-DPI monitor shrinks the window back.
TEST(FakeWindowSystem, FormsScaleWithTheMonitorsDpi) {
  testing::FixedText text;
  FakeWindowSystem system(&text, {0, 0, 1000, 800});
  system.dpi_ = 144;
  FormOptions options;
  options.client_size = {200, 120};
  auto form = system.CreateForm(options);
  auto& fake = static_cast<FakeForm&>(*form);
  EXPECT_EQ(form->Scale(), DpiScale::Of(144));
  // The screen size is (200 * 144 + 48) / 96 = 300 by (120 * 144 + 48) / 96 = 180, centred at
  // (1000 - 300) / 2 = 350 and (800 - 180) / 2 = 310.
  EXPECT_EQ(form->ScreenBounds(), (Rect{350, 310, 650, 490}));
  // Logical 100 maps to screen 150, added to the window's top-left 350,310.
  EXPECT_EQ(form->ClientToScreen({100, 100}), (Point{500, 460}));
  EXPECT_EQ(form->GetSurface().ClientSize(), (Size{200, 120}));
  auto* probe = form->GetSurface().Add<testing::ProbeControl>(kBlack);
  probe->SetBounds(100, 100, 20, 10);

  // Screen 149 maps back to logical 99, one pixel left of and above the probe, so nothing reaches
  // it; screen 150 maps to logical 100, the probe's corner.
  fake.ClickAt({149, 149});
  EXPECT_TRUE(probe->log.empty());
  fake.ClickAt({150, 150});
  EXPECT_EQ(probe->log, (std::vector<std::string>{"enter", "move 0,0", "down 0,0", "up 0,0", "click"}));

  Bitmap shown = fake.Paint();
  EXPECT_EQ(shown.size(), (Size{300, 180}));
  // The probe's logical 100..120 by 100..110 becomes screen 150..180 by 150..165, so 179,164 is
  // its last black pixel and 180 and 149 fall outside.
  EXPECT_EQ(shown.At(150, 150), kBlack);
  EXPECT_EQ(shown.At(179, 164), kBlack);
  EXPECT_NE(shown.At(180, 164), kBlack);
  EXPECT_NE(shown.At(149, 150), kBlack);

  fake.SetDpi(96);
  // The top-left 350,310 stays while the size shrinks back to 200 x 120.
  EXPECT_EQ(form->ScreenBounds(), (Rect{350, 310, 550, 430}));
  EXPECT_EQ(fake.Paint().size(), (Size{200, 120}));
}

// A message posted from another thread reaches the form on the thread that handles messages,
// in order; a form that has gone takes none, and nothing else can be posted to.
TEST(FakeWindowSystem, PostedMessagesReachTheFormOnTheMessageThread) {
  testing::FixedText text;
  FakeWindowSystem system(&text);
  auto form = system.CreateForm({});
  std::vector<std::uintptr_t> handled;
  std::vector<std::thread::id> threads;
  form->OnAppMessage = [&](unsigned message, std::uintptr_t wparam, std::intptr_t) {
    EXPECT_EQ(message, 1126u);
    handled.push_back(wparam);
    threads.push_back(std::this_thread::get_id());
    return true;
  };
  std::thread poster([&] {
    for (std::uintptr_t i = 1; i <= 3; ++i) EXPECT_TRUE(system.PostWindowMessage(form->NativeHandle(), 1126, i, 0));
  });
  poster.join();
  EXPECT_TRUE(handled.empty());  // only the message loop delivers
  // A zero timeout still reports true because the three messages are already queued.
  EXPECT_TRUE(system.WaitForPosted(0));
  system.ProcessMessages();
  EXPECT_EQ(handled, (std::vector<std::uintptr_t>{1, 2, 3}));
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
  // ProcessMessages emptied the queue, so there is nothing left to wait for.
  EXPECT_FALSE(system.WaitForPosted(0));

  void* gone = form->NativeHandle();
  EXPECT_TRUE(system.PostWindowMessage(gone, 1126, 4, 0));
  // Destroying the form removes it from the live set, so the queued message 4 is popped and
  // dropped instead of delivered.
  form.reset();
  system.ProcessMessages();
  EXPECT_EQ(handled.size(), 3u);
  EXPECT_FALSE(system.PostWindowMessage(gone, 1126, 5, 0));
  // Handles from AddOtherWindow are never live forms, so posting to them is refused.
  EXPECT_FALSE(system.PostWindowMessage(system.AddOtherWindow("Other", "Other"), 1126, 6, 0));
}

TEST(FakeWindowSystem, FolderDialogRunsItsCallbacksForTheScriptedChoice) {
  testing::FixedText text;
  FakeWindowSystem system(&text);
  FolderDialogOptions o;
  o.start_folder = "C:\\Start\\";
  std::vector<std::string> seen;
  o.on_selection = [&](const std::string& f) { seen.push_back(f); };
  o.status_text = [](const std::string& f) { return "[" + f + "]"; };
  o.ok_enabled = [](const std::string& f) { return f.find("Game") != std::string::npos; };
  std::string chosen;
  // With no scripted folder only the start folder runs the callbacks, and the dialog counts as
  // cancelled.
  EXPECT_FALSE(system.BrowseForFolder(o, &chosen));  // nothing scripted: cancelled
  system.next_folder_ = "D:\\Other\\";
  // The OK check rejects a path without "Game", so the scripted choice is refused even though it
  // was selected.
  EXPECT_FALSE(system.BrowseForFolder(o, &chosen));  // OK stays disabled there
  EXPECT_FALSE(system.LastOkEnabled());
  system.next_folder_ = "D:\\Game\\";
  EXPECT_TRUE(system.BrowseForFolder(o, &chosen));
  EXPECT_EQ(chosen, "D:\\Game\\");
  EXPECT_EQ(system.LastStatusText(), "[D:\\Game\\]");
  EXPECT_EQ(seen.back(), "D:\\Game\\");
  EXPECT_EQ(seen.front(), "C:\\Start\\");
  // Each call records its options, cancelled ones too.
  EXPECT_EQ(system.Dialogs().size(), 3u);
}

TEST(FakeWindowSystem, BoxesMenusEditsAndClipboardAreRecorded) {
  testing::FixedText text;
  FakeWindowSystem system(&text);
  system.answers_.push_back(PromptAnswer::kNo);
  EXPECT_EQ(system.ShowMessage("t", "", PromptIcon::kError, PromptButtons::kYesNo), PromptAnswer::kNo);
  // The script is empty now, and an OK-only box answers OK.
  EXPECT_EQ(system.ShowMessage("u", "x", PromptIcon::kNone, PromptButtons::kOk), PromptAnswer::kOk);
  ASSERT_EQ(system.Boxes().size(), 2u);
  EXPECT_EQ(system.Boxes()[0].icon, PromptIcon::kError);

  auto form = system.CreateForm({});
  auto* fake = static_cast<FakeForm*>(form.get());
  fake->next_menu_choice_ = 0;
  // The fake returns next_menu_choice_ as the picked index and keeps the items.
  EXPECT_EQ(form->PopupMenu({{"Copy to clipboard"}}, {1, 2}), 0);
  EXPECT_EQ(fake->Menus().at(0).at(0).caption, "Copy to clipboard");
  Edit* edit = form->CreateEdit();
  int changes = 0;
  edit->OnChange = [&] { ++changes; };
  edit->SetText("C:\\Games\\");
  // SetText fires OnChange once per call.
  EXPECT_EQ(changes, 1);
  form->SetTaskbarProgress(3, 4);
  EXPECT_EQ(fake->Taskbar().back(), (std::pair<std::uint64_t, std::uint64_t>{3, 4}));
  EXPECT_TRUE(system.SetClipboardText("log"));
  EXPECT_EQ(system.ClipboardText(), "log");
}

}  // namespace
}  // namespace quillon::ui::fake
