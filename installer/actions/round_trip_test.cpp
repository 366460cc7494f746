// Installing and then uninstalling leaves every byte as it was; so does a failed install.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "installer/game/testing/engine_rig.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

using namespace testing;

// A random game tree and a random package over overlapping paths, with the files the install
// should leave (lower-cased full path -> bytes), worked out step by step.
struct Scenario {
  FakeEnv fake;
  ActionPackage package;
  std::map<std::string, std::string> expected;
};

std::string Full(const std::string& folder, const std::string& path) {
  return LowerCase(std::string(folder.empty() ? kGamePath : kDocumentsPath) + "\\" + path);
}

void MakeScenario(std::uint32_t seed, Scenario* s) {
  std::mt19937 rng(seed);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  auto bytes = [&](std::size_t max) {
    std::string data(pick(max + 1), '\0');
    for (char& c : data) c = static_cast<char>(rng());
    return data;
  };
  const std::vector<std::string> names = {
      "data\\a.dat", "data\\b.dat", "models\\x.txd", "readme.txt", "new\\deep\\er\\n.bin",
      "Data\\A.DAT",  // the same file in another spelling
      "new\\c.cfg",  "top.ini",     "models\\sub\\y.dff"};
  const std::vector<std::string> folders = {"", "", "DOCUMENTS"};

  // The tree before: some of the names exist already, with an empty folder or two.
  for (const std::string& name : names) {
    if (pick(2) == 0) continue;
    const std::string folder = folders[pick(folders.size())];
    const std::string data = bytes(3000);
    const std::string full = Full(folder, name);
    s->fake.files.WriteWholeFile(full, data);
    s->expected[full] = data;
  }
  s->fake.files.MakeDirectories(std::string(kGamePath) + "\\empty\\inside");

  const std::size_t records = 1 + pick(4);
  for (std::size_t r = 0; r < records; ++r) {
    if (pick(3) == 0) {
      std::vector<DeleteSpec> deletes;
      for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i) {
        deletes.push_back({names[pick(names.size())], folders[pick(folders.size())]});
        s->expected.erase(Full(deletes.back().folder, deletes.back().path));
      }
      s->package.Delete(deletes);
    } else {
      std::vector<CopySpec> copies;
      for (std::size_t i = 0, n = 1 + pick(4); i < n; ++i) {
        // Empty files now and then; sometimes bigger than one 1 MiB chunk.
        const std::size_t size = pick(5) == 0 ? 0 : pick(8) == 0 ? (1 << 20) + pick(5000) : 2000;
        copies.push_back({names[pick(names.size())], bytes(size), folders[pick(folders.size())]});
        s->expected[Full(copies.back().folder, copies.back().path)] = copies.back().data;
      }
      s->package.Copy(copies);
    }
  }
  PrepareMachine(s->fake, s->package);
}

std::map<std::string, std::string> FilesAfterInstall(FakeEnv& fake) {
  std::map<std::string, std::string> files;
  for (const auto& [path, data] : MachineTree(fake).files) {
    if (path.rfind(LowerCase(kGamePath) + "\\halvorn\\", 0) == 0) continue;
    files[path] = data;
  }
  files.erase(LowerCase(std::string(kGamePath) + "\\gta_sa.exe"));
  return files;
}

// An install whose write number `n` finds the disk full fails and leaves the machine as it was.
void ExpectRolledBackWhenWriteFails(FakeEnv& fake, std::uint64_t n) {
  const TreeSnapshot before = MachineTree(fake);
  fake.files.ResetCounters();
  fake.files.FailWriteAt(n, err::kDiskFull);
  const RunResult install = RunInstaller(fake, {.silent = true});
  EXPECT_TRUE(install.failed);
  EXPECT_EQ(MachineTree(fake), before);
  EXPECT_FALSE(fake.files.FileExists(kUninstallerPath));
}

TEST(RoundTripTest, UninstallRestoresEveryByteOfRandomTrees) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Scenario s;
    MakeScenario(seed, &s);
    const TreeSnapshot before = MachineTree(s.fake);

    const RunResult install = RunInstaller(s.fake);
    ASSERT_TRUE(install.loaded) << install.package_error;
    ASSERT_FALSE(install.failed);
    ASSERT_EQ(FilesAfterInstall(s.fake), s.expected);

    const RunResult uninstall = RunUninstaller(s.fake);
    ASSERT_TRUE(uninstall.loaded) << uninstall.package_error;
    ASSERT_FALSE(uninstall.failed);
    ASSERT_EQ(MachineTree(s.fake), before);
  }
}

TEST(RoundTripTest, FailureAtAnyWriteRollsBackToTheStart) {
  Scenario learn;
  MakeScenario(7, &learn);
  learn.package.Copy({{"models\\x.txd", std::string(3 << 19, 'x')}, {"fresh\\dir\\f.bin", "f"},
                      {"doc.cfg", "d", "DOCUMENTS"}, {"models\\x.txd", "again"}});
  learn.package.Delete({{"data\\a.dat"}, {"missing.txt"}});
  learn.fake.files.WriteWholeFile(kInstallerPath, learn.package.InstallerBytes());
  learn.fake.files.ResetCounters();
  ASSERT_FALSE(RunInstaller(learn.fake).failed);
  const std::uint64_t writes = learn.fake.files.write_calls();
  ASSERT_GT(writes, 10u);

  for (std::uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n) + " of " + std::to_string(writes));
    Scenario s;
    MakeScenario(7, &s);
    s.package = learn.package;
    s.fake.files.WriteWholeFile(kInstallerPath, s.package.InstallerBytes());
    ExpectRolledBackWhenWriteFails(s.fake, n);
  }
}

// An uninstall whose step `n` (a write or an open) fails goes on with the rest and keeps its
// uninstaller; running it again finishes the job, whatever the first run left.
TEST(RoundTripTest, UninstallFailingAtAnyStepFinishesWhenRunAgain) {
  auto scenario = [](Scenario* s) {
    MakeScenario(11, s);
    s->package.Copy({{"models\\x.txd", std::string(3 << 19, 'x')}, {"fresh\\dir\\f.bin", "f"},
                     {"doc.cfg", "d", "DOCUMENTS"}});
    s->package.Delete({{"data\\a.dat"}, {"top.ini"}});
    s->fake.files.WriteWholeFile(std::string(kGamePath) + "\\data\\a.dat", "game a");
    s->fake.files.WriteWholeFile(std::string(kGamePath) + "\\models\\x.txd", "game x");
    s->fake.files.WriteWholeFile(kInstallerPath, s->package.InstallerBytes());
  };
  std::uint64_t writes = 0;
  std::uint64_t opens = 0;
  {
    Scenario learn;
    scenario(&learn);
    ASSERT_FALSE(RunInstaller(learn.fake).failed);
    learn.fake.files.ResetCounters();
    ASSERT_FALSE(RunUninstaller(learn.fake).failed);
    writes = learn.fake.files.write_calls();
    opens = learn.fake.files.open_calls();
  }
  ASSERT_GT(writes, 2u);
  ASSERT_GT(opens, 5u);
  for (const bool fail_open : {false, true}) {
    for (std::uint64_t n = 1; n <= (fail_open ? opens : writes); ++n) {
      SCOPED_TRACE(std::string(fail_open ? "failing open " : "failing write ") +
                   std::to_string(n));
      Scenario s;
      scenario(&s);
      const TreeSnapshot before = MachineTree(s.fake);
      ASSERT_FALSE(RunInstaller(s.fake).failed);
      s.fake.files.ResetCounters();
      if (fail_open) {
        s.fake.files.FailOpenAt(n);
      } else {
        s.fake.files.FailWriteAt(n);
      }
      const RunResult first = RunUninstaller(s.fake);
      s.fake.files.FailOpenAt(0);
      s.fake.files.FailWriteAt(0);
      EXPECT_EQ(first.changed_since_install, 0u);
      if (!first.loaded || first.failed) {
        ASSERT_TRUE(s.fake.files.FileExists(kUninstallerPath));
        const RunResult again = RunUninstaller(s.fake);
        EXPECT_FALSE(again.failed) << again.package_error;
        EXPECT_EQ(again.changed_since_install, 0u);
      }
      EXPECT_EQ(MachineTree(s.fake), before);
    }
  }
}

// Large files are written on threads of their own while the next file's original is saved;
// what the install leaves, and what a failure rolls back to, must not depend on the order in
// which the threads' writes happen.
struct BackgroundScenario {
  FakeEnv fake;
  ActionPackage package;
  std::string a_original = std::string(3 << 20, 'o');
  std::string a_first = std::string(2 << 20, 'a');
  std::string a_second = std::string((2 << 20) + 1, 'z');
  std::string b = std::string(2 << 20, 'b');
  std::string c = std::string((2 << 20) + 5, 'c');

  BackgroundScenario() {
    fake.files.set_concurrent_reads(true);
    fake.files.WriteWholeFile(std::string(kGamePath) + "\\models\\a.img", a_original);
    fake.files.WriteWholeFile(std::string(kGamePath) + "\\data\\c.img", "short original");
    package.Copy({{"models\\a.img", a_first},
                  {"models\\b.img", b},
                  {"models\\A.IMG", a_second},
                  {"data\\c.img", c},
                  {"small.txt", "s"}});
    PrepareMachine(fake, package);
  }
  std::string Read(const std::string& relative) {
    return fake.files.ReadWholeFile(std::string(kGamePath) + "\\" + relative).value_or("<none>");
  }
};

TEST(RoundTripTest, FilesWrittenInTheBackgroundArriveAndGoAway) {
  BackgroundScenario s;
  const TreeSnapshot before = MachineTree(s.fake);
  const RunResult install = RunInstaller(s.fake);
  ASSERT_FALSE(install.failed) << install.package_error;
  EXPECT_TRUE(s.Read("models\\a.img") == s.a_second);
  EXPECT_TRUE(s.Read("models\\b.img") == s.b);
  EXPECT_TRUE(s.Read("data\\c.img") == s.c);
  EXPECT_EQ(s.Read("small.txt"), "s");
  const RunResult uninstall = RunUninstaller(s.fake);
  ASSERT_FALSE(uninstall.failed) << uninstall.package_error;
  EXPECT_EQ(MachineTree(s.fake), before);
}

TEST(RoundTripTest, FailureAtAnyWriteRollsBackWhileFilesAreWrittenInTheBackground) {
  std::uint64_t writes = 0;
  {
    BackgroundScenario learn;
    learn.fake.files.ResetCounters();
    ASSERT_FALSE(RunInstaller(learn.fake).failed);
    writes = learn.fake.files.write_calls();
  }
  ASSERT_GT(writes, 20u);
  for (std::uint64_t n = 1; n <= writes; ++n) {
    SCOPED_TRACE("failing write " + std::to_string(n) + " of " + std::to_string(writes));
    BackgroundScenario s;
    ExpectRolledBackWhenWriteFails(s.fake, n);
  }
}

}  // namespace
}  // namespace quillon
