// Hooks.asi in the game simulator under Wine: the real DLL, loaded the way the ASI loader loads
// it, patching the simulated game's sites for each game build.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gamesim/client/sim_client.h"

namespace ingame {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

constexpr int kSitePoints[] = {1, 2, 3, 4, 6, 7, 8};
constexpr unsigned kPageExecuteRead = 0x20;

// The ECX a routine sees matters only at the member routines (points 4/5 and 8).
Strings WithoutPlainEcx(Strings events) {
  for (std::string& event : events) {
    if (event.rfind("routine ", 0) == 0 && event.rfind("routine 4 ", 0) != 0 &&
        event.rfind("routine 8 ", 0) != 0) {
      event = event.substr(0, event.find(" ecx="));
    }
  }
  return events;
}

Strings PluginPaths(const json& report) {
  Strings paths;
  for (const json& plugin : report["plugins"]) paths.push_back(plugin["path"]);
  return paths;
}

void ExpectSitesUnchanged(const json& report) {
  for (const json& site : report["sites"]) {
    EXPECT_EQ(site["after"], site["before"]) << "point " << site["point"];
  }
}

const json& Site(const json& report, int point) {
  for (const json& site : report["sites"]) {
    if (site["point"] == point) return site;
  }
  static const json none = json::object();
  return none;
}

// Only the game's routines ran, the member routines with their objects.
void ExpectNoCallbacks(const json& report, const json& frame) {
  for (int point : kSitePoints) {
    std::string routine = "routine " + std::to_string(point);
    if (point == 4 || point == 8) {
      routine += " ecx=" + Site(report, point)["object"].get<std::string>();
    }
    EXPECT_EQ(WithoutPlainEcx(Events(frame, point)), Strings{routine}) << "point " << point;
  }
}

class HookPointsTest : public ::testing::TestWithParam<int> {};

// Callbacks at every point from two plug-ins, some twice, checked against each point's order.
TEST_P(HookPointsTest, EveryPointRunsItsCallbacksAroundTheGameRoutine) {
  const int version = GetParam();
  const json report = GameRun(version)
                          .Hooks()
                          .Plugin("a.vt", "1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,1.1")
                          .Plugin("b.sp", "1.2,4.1,5.1,5.2,6.1,7.1,8.1,8.1,3.1")
                          .Frames(2)
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["game_version"], version);
  ASSERT_EQ(PluginPaths(report), (Strings{"a.vt", "b.sp"}));
  for (const json& plugin : report["plugins"]) EXPECT_EQ(plugin["game_version"], version);

  if (version == 3) {
    const json& wait = report["build3"];
    EXPECT_EQ(wait["unchanged_before_final"], true) << "patched before the code was final";
    EXPECT_EQ(wait["patched_after_final"], true);
    ExpectNoCallbacks(report, wait["frame_before_final"]);
  }

  std::set<std::string> dispatchers;
  for (const json& site : report["sites"]) {
    const int point = site["point"];
    const std::string before = site["before"], after = site["after"];
    EXPECT_EQ(before.substr(0, 2), "E8");
    EXPECT_EQ(after.substr(0, 2), point == 8 ? "E9" : "E8") << "point " << point;
    EXPECT_EQ(site["target_in_asi"], true) << "point " << point << " goes to " << site["target"];
    EXPECT_EQ(site["protection"], kPageExecuteRead) << "point " << point;
    dispatchers.insert(site["target"].get<std::string>());
  }
  EXPECT_EQ(dispatchers.size(), 7u) << "each site has its own dispatcher";

  const std::string obj4 = Site(report, 4)["object"], obj8 = Site(report, 8)["object"];
  ASSERT_EQ(report["frames"].size(), 2u);
  for (const json& frame : report["frames"]) {
    EXPECT_EQ(WithoutPlainEcx(Events(frame, 1)),
              (Strings{"cb a.vt.0", "cb a.vt.1", "cb b.sp.2", "routine 1"}));
    EXPECT_EQ(WithoutPlainEcx(Events(frame, 2)), (Strings{"cb a.vt.0", "routine 2"}));
    EXPECT_EQ(WithoutPlainEcx(Events(frame, 3)),
              (Strings{"cb a.vt.0", "cb b.sp.1", "routine 3"}));
    EXPECT_EQ(Events(frame, 4), (Strings{"cb a.vt.0", "cb b.sp.1", "routine 4 ecx=" + obj4,
                                         "cb a.vt.0", "cb b.sp.1", "cb b.sp.2"}));
    EXPECT_EQ(WithoutPlainEcx(Events(frame, 6)),
              (Strings{"routine 6", "cb a.vt.0", "cb b.sp.1"}));
    EXPECT_EQ(WithoutPlainEcx(Events(frame, 7)),
              (Strings{"routine 7", "cb a.vt.0", "cb b.sp.1"}));
    EXPECT_EQ(Events(frame, 8),
              (Strings{"routine 8 ecx=" + obj8, "cb a.vt.0 obj=" + obj8, "cb b.sp.1 obj=" + obj8,
                       "cb b.sp.1 obj=" + obj8}));
    for (int point : {1, 2, 3}) {
      EXPECT_EQ(SiteCallOf(frame, point)["eax"], Site(report, point)["routine_result"])
          << "point " << point << " loses its routine's result";
    }
    for (int point : kSitePoints) {
      EXPECT_EQ(SiteCallOf(frame, point)["kept_registers"], true) << "point " << point;
    }
  }
  EXPECT_TRUE(report["stray_events"].empty()) << report["stray_events"].dump();
}

INSTANTIATE_TEST_SUITE_P(GameBuilds, HookPointsTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Build" + std::to_string(info.param); });

TEST(UnknownBuildTest, LoadsPluginsButChangesNoGameCode) {
  const json report =
      GameRun(0).Hooks().Plugin("a.vt", "1.0,4.0,8.0").Plugin("b.sp", "6.0").Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], true);
  EXPECT_EQ(report["game_version"], 0);
  ASSERT_EQ(PluginPaths(report), (Strings{"a.vt", "b.sp"}));
  for (const json& plugin : report["plugins"]) EXPECT_EQ(plugin["game_version"], 0);
  ExpectSitesUnchanged(report);
  ExpectNoCallbacks(report, report["frames"][0]);
}

TEST(UnknownBuildTest, AnExecutableWithoutTheProbeAddressIsUnrecognisedNotCrashed) {
  const json report = GameRun(0).ProbeUnreadable().Hooks().Plugin("a.vt", "1.0").Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], true);
  EXPECT_EQ(report["game_version"], 0);
  EXPECT_EQ(PluginPaths(report), Strings{"a.vt"});
  ExpectSitesUnchanged(report);
}

TEST(RegistrationTest, OrderIsKeptAcrossPluginsAndDuplicatesRunTwice) {
  const json report = GameRun(1)
                          .Hooks()
                          .Plugin("first.vt", "1.0,1.1,1.0,6.0")
                          .Plugin("second.sp", "1.2,6.1,1.0,6.0")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  const json& frame = report["frames"][0];
  EXPECT_EQ(WithoutPlainEcx(Events(frame, 1)),
            (Strings{"cb first.vt.0", "cb first.vt.1", "cb first.vt.0", "cb second.sp.2",
                     "cb second.sp.0", "routine 1"}));
  EXPECT_EQ(WithoutPlainEcx(Events(frame, 6)),
            (Strings{"routine 6", "cb first.vt.0", "cb second.sp.1", "cb second.sp.0"}));
}

TEST(RegistrationTest, TheThousandAndFirstRegistrationIsDropped) {
  // 998 registrations for an id no site runs still take their entries.
  const json report = GameRun(1)
                          .Hooks()
                          .Plugin("fill.vt", "9x998,1.0")
                          .Plugin("last.sp", "1.1,1.2,8.0")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  const json& frame = report["frames"][0];
  EXPECT_EQ(WithoutPlainEcx(Events(frame, 1)),
            (Strings{"cb fill.vt.0", "cb last.sp.1", "routine 1"}));
  EXPECT_EQ(Events(frame, 8).size(), 1u) << "only the routine: the table was full";
  EXPECT_TRUE(report["stray_events"].empty());
}

TEST(LoadOrderTest, OwnFolderLoadsEveryLibraryBeforeAnyPluginAndSkipsFailures) {
  const json report = GameRun(1)
                          .Hooks()
                          .Plugin("a.sp")
                          .Plugin("zz.vt")
                          .Plugin("m.sp")
                          .Plugin("b.vt")
                          .Plugin("refuses.vt", "fail")
                          .Junk("broken.vt")
                          .Junk("broken.sp")
                          .Plugin("sub\\nested.vt")
                          .Plugin("modloadr\\other.sp")
                          .Plugin("after.sp", "1.0")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], true);
  const Strings paths = PluginPaths(report);
  ASSERT_EQ(paths.size(), 6u) << report["plugins"].dump();
  const std::set<std::string> libraries(paths.begin(), paths.begin() + 3);
  const std::set<std::string> plugins(paths.begin() + 3, paths.end());
  EXPECT_EQ(libraries, (std::set<std::string>{"zz.vt", "b.vt", "refuses.vt"}));
  EXPECT_EQ(plugins, (std::set<std::string>{"a.sp", "m.sp", "after.sp"}));
  EXPECT_EQ(WithoutPlainEcx(Events(report["frames"][0], 1)),
            (Strings{"cb after.sp.0", "routine 1"}));
}

TEST(ModloaderTest, HooksBesideTheGameRefusesWhileAModloaderFolderExists) {
  const json report = GameRun(1)
                          .Hooks()
                          .Plugin("beside.vt", "1.0")
                          .Plugin("modloader\\inside.sp", "1.0")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], false);
  EXPECT_TRUE(report["plugins"].empty()) << report["plugins"].dump();
  ExpectSitesUnchanged(report);
  ExpectNoCallbacks(report, report["frames"][0]);
}

TEST(ModloaderTest, OnlyTheCopyFoundLastRunsAndTheWholeTreeLoads) {
  const json report = GameRun(2)
                          .Hooks("modloader\\mods\\Hooks.asi")
                          .Hooks("modloader\\mods\\newer\\Hooks.asi")
                          .Plugin("modloader\\top.sp", "1.0")
                          .Plugin("modloader\\top.vt", "1.0")
                          .Plugin("modloader\\mods\\cam\\deep\\er\\three.sp", "8.0")
                          .Plugin("modloader\\mods\\cam\\lib.vt")
                          .Plugin("beside.vt", "1.1")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], false) << "an earlier copy in the walk ran";
  EXPECT_EQ(report["asi"][1]["loaded"], true);
  EXPECT_EQ(PluginPaths(report),
            (Strings{"modloader\\top.vt", "modloader\\top.sp", "modloader\\mods\\cam\\lib.vt",
                     "modloader\\mods\\cam\\deep\\er\\three.sp"}));
  const json& frame = report["frames"][0];
  EXPECT_EQ(WithoutPlainEcx(Events(frame, 1)),
            (Strings{"cb top.vt.0", "cb top.sp.0", "routine 1"}));
  const std::string obj8 = Site(report, 8)["object"];
  EXPECT_EQ(Events(frame, 8), (Strings{"routine 8 ecx=" + obj8, "cb three.sp.0 obj=" + obj8}));
}

TEST(ModloaderTest, CopiesThatAreNotTheLastFoundRefuse) {
  const json report = GameRun(1)
                          .Hooks("modloader\\Hooks.asi")
                          .Hooks("modloader\\m\\Hooks.asi")
                          .HooksFile("modloader\\m\\n\\Hooks.asi")
                          .Plugin("modloader\\p.sp", "2.0")
                          .Run();
  ASSERT_FALSE(report.contains("error")) << report.dump(1);
  EXPECT_EQ(report["asi"][0]["loaded"], false);
  EXPECT_EQ(report["asi"][1]["loaded"], false);
  EXPECT_TRUE(report["plugins"].empty());
  ExpectSitesUnchanged(report);
}

}  // namespace
}  // namespace ingame
