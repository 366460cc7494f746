#include "Hooks/plugin_loading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace hooks {
namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Wildcards as the plug-in search uses them: "*", "*.ext" or an exact name, case-insensitive.
bool Matches(const std::string& wildcard, const std::string& name) {
  if (wildcard == "*") return true;
  if (wildcard.rfind("*.", 0) == 0) {
    const std::string ext = Lower(wildcard.substr(1));
    return name.size() > ext.size() && Lower(name.substr(name.size() - ext.size())) == ext;
  }
  return Lower(wildcard) == Lower(name);
}

// A folder tree in memory. Entries keep the order they were added in, standing for the order in
// which the system lists them.
class FakeSystem : public PluginSystem {
 public:
  // Adds a file (or, with a trailing backslash, a folder) and every folder above it.
  void Add(const std::string& path) {
    const bool directory = path.back() == '\\';
    const std::string clean = directory ? path.substr(0, path.size() - 1) : path;
    const std::size_t slash = clean.rfind('\\');
    const std::string parent = clean.substr(0, slash);
    const std::string name = clean.substr(slash + 1);
    if (parent.find('\\') != std::string::npos && !folders_.count(parent)) Add(parent + "\\");
    auto& entries = folders_[parent];
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const FolderEntry& e) { return e.name == name; });
    if (!known) entries.push_back({name, directory});
    if (directory) folders_[clean];
  }

  std::vector<FolderEntry> List(const std::string& pattern) override {
    const std::size_t slash = pattern.rfind('\\');
    const auto folder = folders_.find(pattern.substr(0, slash));
    std::vector<FolderEntry> result;
    if (folder == folders_.end()) return result;
    if (pattern.substr(slash + 1) == "*") result.push_back({".", true});
    if (pattern.substr(slash + 1) == "*") result.push_back({"..", true});
    for (const FolderEntry& entry : folder->second) {
      if (Matches(pattern.substr(slash + 1), entry.name)) result.push_back(entry);
    }
    return result;
  }

  void Load(const std::string& path) override { loaded.push_back(path); }

  bool ReadAttributes(const std::string& path, std::uint32_t* error) override {
    if (attribute_error != 0) {
      *error = attribute_error;
      return false;
    }
    if (folders_.count(path)) return true;
    *error = 2;  // file not found
    return false;
  }

  std::vector<std::string> loaded;
  std::uint32_t attribute_error = 0;

 private:
  std::map<std::string, std::vector<FolderEntry>> folders_;
};

const std::string kGame = "C:\\Game\\gta_sa.exe";

TEST(PluginLoadingTest, FolderOfKeepsTheBackslash) {
  EXPECT_EQ(FolderOf("C:\\Game\\Hooks.asi"), "C:\\Game\\");
  EXPECT_EQ(FolderOf("Hooks.asi"), "");
}

TEST(PluginLoadingTest, ModloaderPresenceByAttributeError) {
  EXPECT_TRUE(ModloaderPresent(true, 0));
  for (std::uint32_t error : {32u, 36u, 68u, 69u}) EXPECT_TRUE(ModloaderPresent(false, error));
  for (std::uint32_t error : {2u, 3u, 5u, 33u, 67u, 70u}) {
    EXPECT_FALSE(ModloaderPresent(false, error)) << error;
  }
}

TEST(PluginLoadingTest, OwnFolderLoadsLibrariesBeforePluginsAndNoSubfolders) {
  FakeSystem fs;
  for (const char* path : {"C:\\Game\\a.sp", "C:\\Game\\z.vt", "C:\\Game\\b.SP",
                           "C:\\Game\\c.vt", "C:\\Game\\readme.txt", "C:\\Game\\sub\\d.vt"}) {
    fs.Add(path);
  }
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\Hooks.asi"), LoadOutcome::kLoaded);
  EXPECT_EQ(fs.loaded, (std::vector<std::string>{"C:\\Game\\z.vt", "C:\\Game\\c.vt",
                                                 "C:\\Game\\a.sp", "C:\\Game\\b.SP"}));
}

TEST(PluginLoadingTest, ModloaderTreeLoadsEachFolderBeforeItsSubfolders) {
  FakeSystem fs;
  for (const char* path :
       {"C:\\Game\\modloader\\x\\deep\\er\\cam.sp", "C:\\Game\\modloader\\x\\gui.vt",
        "C:\\Game\\modloader\\x\\Hooks.asi", "C:\\Game\\modloader\\top.sp",
        "C:\\Game\\modloader\\top.vt", "C:\\Game\\modloader\\x\\deep\\lib.vt",
        "C:\\Game\\beside.vt"}) {
    fs.Add(path);
  }
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\modloader\\x\\Hooks.asi"), LoadOutcome::kLoaded);
  EXPECT_EQ(fs.loaded, (std::vector<std::string>{
                           "C:\\Game\\modloader\\top.vt",
                           "C:\\Game\\modloader\\top.sp",
                           "C:\\Game\\modloader\\x\\gui.vt",
                           "C:\\Game\\modloader\\x\\deep\\lib.vt",
                           "C:\\Game\\modloader\\x\\deep\\er\\cam.sp",
                       }));
}

TEST(PluginLoadingTest, OnlyTheCopyFoundLastInTheWalkRuns) {
  FakeSystem fs;
  // "b" is listed before "a": the walk follows the listing, not the alphabet. The copy in a's
  // subfolder is found after a's own copy.
  fs.Add("C:\\Game\\modloader\\b\\hooks.ASI");
  fs.Add("C:\\Game\\modloader\\a\\Hooks.asi");
  fs.Add("C:\\Game\\modloader\\a\\inner\\Hooks.asi");
  fs.Add("C:\\Game\\modloader\\a\\p.sp");
  EXPECT_EQ(FindLastHooksCopy(fs, "C:\\Game\\modloader"),
            "C:\\Game\\modloader\\a\\inner\\Hooks.asi");

  for (const char* refused : {"C:\\Game\\modloader\\b\\Hooks.asi",
                              "C:\\Game\\modloader\\a\\Hooks.asi",
                              "C:\\Game\\modloader\\a\\inner\\hooks.asi",  // case differs
                              "C:\\Game\\Hooks.asi", ""}) {
    EXPECT_EQ(LoadPlugins(fs, kGame, refused), LoadOutcome::kRefused) << refused;
  }
  EXPECT_TRUE(fs.loaded.empty());
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\modloader\\a\\inner\\Hooks.asi"),
            LoadOutcome::kLoaded);
  EXPECT_EQ(fs.loaded, std::vector<std::string>{"C:\\Game\\modloader\\a\\p.sp"});
}

TEST(PluginLoadingTest, ListedNameCaseIsNotKeptInTheFoundPath) {
  FakeSystem fs;
  fs.Add("C:\\Game\\modloader\\m\\HOOKS.ASI");
  EXPECT_EQ(FindLastHooksCopy(fs, "C:\\Game\\modloader"), "C:\\Game\\modloader\\m\\Hooks.asi");
}

TEST(PluginLoadingTest, EmptyModloaderOrHooksOnlyBesideTheGameRefuses) {
  FakeSystem fs;
  fs.Add("C:\\Game\\modloader\\");
  fs.Add("C:\\Game\\Hooks.asi");
  fs.Add("C:\\Game\\gui.vt");
  EXPECT_EQ(FindLastHooksCopy(fs, "C:\\Game\\modloader"), "");
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\Hooks.asi"), LoadOutcome::kRefused);
  EXPECT_TRUE(fs.loaded.empty());
}

TEST(PluginLoadingTest, UnreadableModloaderWithSharingErrorCountsAsPresent) {
  FakeSystem fs;
  fs.Add("C:\\Game\\gui.vt");
  fs.attribute_error = 32;
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\Hooks.asi"), LoadOutcome::kRefused);
  fs.attribute_error = 5;  // access denied: counts as absent
  EXPECT_EQ(LoadPlugins(fs, kGame, "C:\\Game\\Hooks.asi"), LoadOutcome::kLoaded);
  EXPECT_EQ(fs.loaded, std::vector<std::string>{"C:\\Game\\gui.vt"});
}

TEST(PluginLoadingTest, PathsLongerThanTheirBufferAreSkipped) {
  FakeSystem fs;
  const std::string root = "C:\\Game\\modloader";
  // Tree walk: a path of 511 characters fits, 512 does not.
  const std::string fits = root + "\\" + std::string(kTreePathLimit - root.size() - 4, 'f') + ".sp";
  const std::string too_long = root + "\\" + std::string(kTreePathLimit - root.size() - 3, 'g') + ".sp";
  ASSERT_EQ(fits.size(), kTreePathLimit);
  fs.Add(fits);
  fs.Add(too_long);
  fs.Add(root + "\\Hooks.asi");
  LoadTree(fs, root);
  EXPECT_EQ(fs.loaded, std::vector<std::string>{fits});

  // Own folder: the limit is 999.
  FakeSystem own;
  const std::string folder = "C:\\Own\\";
  const std::string ok = folder + std::string(kOwnFolderPathLimit - folder.size() - 3, 'o') + ".vt";
  const std::string over = folder + std::string(kOwnFolderPathLimit - folder.size() - 2, 'p') + ".vt";
  own.Add(ok);
  own.Add(over);
  LoadFolder(own, folder);
  EXPECT_EQ(own.loaded, std::vector<std::string>{ok});
}

}  // namespace
}  // namespace hooks
