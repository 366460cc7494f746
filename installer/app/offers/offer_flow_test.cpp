#include "installer/app/offers/offer_flow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "installer/app/pages/testing/page_controls.h"
#include "installer/platform/fake/fake_shell.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/testing/fixed_text.h"

namespace quillon::offers {
namespace {

constexpr char kOffersPath[] = "C:\\Setup\\offers.json";

std::string OffersJson(const std::vector<std::string>& titles) {
  nlohmann::json offers = nlohmann::json::array();
  for (std::size_t i = 0; i < titles.size(); ++i)
    offers.push_back({{"title", titles[i]}, {"page", "https://example.org/" + std::to_string(i)}});
  return nlohmann::json{{"offers", offers}}.dump();
}

class OfferFlowTest : public ::testing::Test {
 protected:
  OfferFlowTest() : windows(&text) {
    EXPECT_TRUE(skin::DefaultSkin::Load(&skin));
    form = windows.CreateForm({});
    pages = std::make_unique<MainPages>(windows, *form, skin);
    flow_owner = std::make_unique<OfferFlow>(kit, *pages, handover);
  }
  // A report still waiting (a failed check) is let go, so that the kit's thread can be joined.
  ~OfferFlowTest() override { handover.Close(); }

  void Offer(const std::vector<std::string>& titles) {
    ASSERT_EQ(files.WriteWholeFile(kOffersPath, OffersJson(titles)), err::kSuccess);
  }

  // The window's thread drains the hand-over until the kit's last report ran.
  void RunUntilComplete() {
    for (int i = 0; i < 1000 && !completed; ++i) {
      handover.WaitForWork(10);
      handover.Deliver();
    }
    ASSERT_TRUE(completed);
  }

  ui::testing::FixedText text{7, 14};
  ui::fake::FakeWindowSystem windows;
  skin::DefaultSkin skin;
  std::unique_ptr<ui::Form> form;
  std::unique_ptr<MainPages> pages;
  MemoryFileSystem files;
  FakeShell shell;
  // The hand-over outlives the kit, whose thread may still be leaving its last report.
  QueuedHandOver handover;
  OfferKit kit{files, shell, "C:\\Setup"};
  std::unique_ptr<OfferFlow> flow_owner;
  OfferFlow& flow() { return *flow_owner; }
  WindowRunState state;
  bool completed = false;
};

TEST_F(OfferFlowTest, NoRowsWhenHostedOrUninstallingOrWithoutTheFile) {
  Offer({"A browser"});
  WindowRunState hosted;
  hosted.Hosted = true;
  WindowRunState uninstaller;
  uninstaller.role = WindowRole::kUninstaller;
  for (WindowRunState* s : {&hosted, &uninstaller}) {
    flow().Load(*s);
    EXPECT_TRUE(pages->OfferRows().empty());
    EXPECT_FALSE(s->OffersShown);
  }
  ASSERT_EQ(files.DeleteFile(kOffersPath), err::kSuccess);
  flow().Load(state);
  EXPECT_TRUE(pages->OfferRows().empty());
  EXPECT_FALSE(state.OffersShown);
}

TEST_F(OfferFlowTest, FixedTitlesAreNeverShownChosenOrOpened) {
  Offer({kFixedOfferTitles[0], "A browser", kFixedOfferTitles[1]});
  flow().Load(state);
  ASSERT_TRUE(state.OffersShown);
  const auto& rows = pages->OfferRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].fixed && rows[2].fixed);
  EXPECT_FALSE(rows[1].fixed);
  // A fixed row takes no room: the shown row sits where the first row goes.
  const quillon::testing::PageControls shown(*pages);
  EXPECT_EQ(rows[1].box->Top(), shown.Get("chkUserInstall").Top() + 30);
  state.Stage = 1;
  state.OffersShown = true;
  pages->ShowStage(state);
  pages->SetFullInstall(false);
  for (const auto& row : rows) EXPECT_EQ(row.box->Visible(), !row.fixed) << row.label->Caption();
  for (const auto& row : rows) EXPECT_EQ(row.label->Visible(), !row.fixed) << row.label->Caption();

  flow().CollectChoices(state);
  EXPECT_EQ(state.OfferReserve, 2);
  ASSERT_TRUE(flow().StartInstall(state, [&] { completed = true; }));
  RunUntilComplete();
  EXPECT_EQ(shell.opened_urls(), std::vector<std::string>{"https://example.org/1"});
}

TEST_F(OfferFlowTest, RowsWithoutRoomAboveTheInstallButtonStayHidden) {
  std::vector<std::string> titles;
  for (int i = 0; i < 40; ++i) titles.push_back("Offer " + std::to_string(i));
  Offer(titles);
  flow().Load(state);
  const auto& rows = pages->OfferRows();
  ASSERT_EQ(rows.size(), 40u);
  const int install_top = quillon::testing::PageControls(*pages).Get("btnInstall").Top();
  int shown = 0;
  for (const auto& row : rows) {
    if (!row.shown) continue;
    ++shown;
    EXPECT_LE(row.label->BoundsRect().bottom + 8, install_top - 20) << row.label->Caption();
  }
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 40);
  // Shown rows come first; once one has no room, none after it has.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (!rows[i - 1].shown) {
      EXPECT_FALSE(rows[i].shown) << i;
    }
  }
  state.Stage = 1;
  state.OffersShown = true;
  pages->ShowStage(state);
  for (const auto& row : rows) EXPECT_EQ(row.box->Visible(), row.shown);
  // An offer the player never saw is never chosen, in the full installation or after switching
  // back to it.
  for (bool full : {true, false, true}) {
    pages->SetFullInstall(full);
    for (const auto& row : rows) EXPECT_EQ(row.box->Checked(), row.shown) << row.label->Caption();
  }
  flow().CollectChoices(state);
  EXPECT_EQ(state.OfferReserve, 2 * shown);
  ASSERT_TRUE(flow().StartInstall(state, [&] { completed = true; }));
  RunUntilComplete();
  EXPECT_EQ(shell.opened_urls().size(), std::size_t(shown));
}

TEST_F(OfferFlowTest, ReserveIsTwoPerChosenOfferAndTheChoicesReachTheKit) {
  Offer({"A", "B", "C"});
  flow().Load(state);
  state.Stage = 1;
  state.OffersShown = true;
  pages->ShowStage(state);
  struct Case {
    bool full;
    std::vector<bool> untick;
    int reserve;
    std::vector<std::string> opened;
  };
  // Full installation chooses everything; the user's own choice keeps what is left ticked.
  const Case cases[] = {{true, {false, true, false}, 6, {"https://example.org/0", "https://example.org/1", "https://example.org/2"}},
                        {false, {false, true, false}, 4, {"https://example.org/0", "https://example.org/2"}},
                        {false, {true, true, true}, 0, {}}};
  for (const Case& c : cases) {
    pages->SetFullInstall(true);
    pages->SetFullInstall(c.full);
    for (std::size_t i = 0; i < c.untick.size(); ++i)
      if (c.untick[i]) quillon::testing::PageControls(*pages).Click(pages->OfferRows()[i].label->name);
    flow().CollectChoices(state);
    EXPECT_TRUE(state.OffersPending);
    EXPECT_EQ(state.OfferReserve, c.reserve);
  }
  // The last collected choice (nothing chosen) still runs the kit, which only reports its end.
  ASSERT_TRUE(flow().StartInstall(state, [&] { completed = true; }));
  RunUntilComplete();
  EXPECT_TRUE(shell.opened_urls().empty());
  EXPECT_EQ(flow().ReportsSeen(), 1);
}

TEST_F(OfferFlowTest, ReportsArriveOnTheWindowsThreadAndCompletionFollowsTheLast) {
  Offer({"A", "B"});
  flow().Load(state);
  state.Stage = 1;
  pages->ShowStage(state);
  flow().CollectChoices(state);
  ASSERT_EQ(state.OfferReserve, 4);
  state.Busy = true;
  pages->SetProgress(96);
  const std::thread::id window_thread = std::this_thread::get_id();
  int progress_at_completion = -1;
  ASSERT_TRUE(flow().StartInstall(state, [&] {
    EXPECT_EQ(std::this_thread::get_id(), window_thread);
    EXPECT_EQ(flow().ReportsSeen(), 3);
    progress_at_completion = pages->Progress();
    completed = true;
  }));
  RunUntilComplete();
  EXPECT_EQ(progress_at_completion, 100);
  EXPECT_FALSE(state.Busy);
  EXPECT_EQ(shell.opened_urls().size(), 2u);
}

TEST_F(OfferFlowTest, NothingIsInstalledAfterAFailedRunOrWithoutOffers) {
  Offer({"A"});
  flow().Load(state);
  flow().CollectChoices(state);
  state.Failed = true;
  EXPECT_FALSE(flow().StartInstall(state, [&] { completed = true; }));
  WindowRunState no_choices;
  EXPECT_FALSE(flow().StartInstall(no_choices, [&] { completed = true; }));
  handover.WaitForWork(50);
  EXPECT_EQ(handover.Deliver(), 0);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(shell.opened_urls().empty());
}

}  // namespace
}  // namespace quillon::offers
