// `quillon install` and `quillon uninstall` on real folders, with installers made by
// quillon-pack from the real Windows stub (natively when the Windows tree is known, else from a
// small PE). The Windows build runs the same under Wine, through the win32 platform layer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "installer/game/testing/game_fixture.h"
#include "installer/package/testing/pe_fixture.h"

#ifdef _WIN32
#include "installer/platform/env.h"
#include "installer/platform/win32/windows_api.h"
#include "installer/util/text.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

struct Tree {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  bool operator==(const Tree&) const = default;
};

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

Tree Snapshot(const fs::path& root) {
  Tree t;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string rel = fs::relative(e.path(), root).string();
    if (e.is_directory()) t.folders.insert(rel);
    else t.files[rel] = Read(e.path());
  }
  return t;
}

#ifdef _WIN32
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Build-time paths are Unix paths; under Wine the Unix root is drive Z:.
std::string HostPath(const std::string& p) { return !p.empty() && p[0] == '/' ? "Z:" + p : p; }

// Runs a command line; its exit code, its output in *output.
int Shell(const std::string& command, std::string* output = nullptr) {
  // A log of its own for every command: a helper process that a command starts (Wine's COM
  // server, for the Start-menu shortcut) inherits the handle and may keep the file open.
  static int calls = 0;
  const std::wstring log = fs::temp_directory_path().wstring() + L"\\cli_install_test." +
                           std::to_wstring(GetCurrentProcessId()) + L"." +
                           std::to_wstring(++calls) + L".out";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE out = CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot create the command's log, error " << GetLastError();
    return -1;
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out;
  si.hStdError = out;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::u16string line16 = quillon::Utf8ToUtf16(command);
  std::wstring line(line16.begin(), line16.end());
  DWORD code = static_cast<DWORD>(-1);
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  CloseHandle(out);
  if (output) *output = Read(log);
  DeleteFileW(log.c_str());
  return static_cast<int>(code);
}

fs::path DocumentsFolder(const fs::path&) {
  std::string documents;
  quillon::DefaultEnv().shell->GetKnownFolder(quillon::KnownFolder::kDocuments, &documents);
  return fs::path(documents);
}
#else
std::string Quote(const std::string& s) { return "'" + s + "'"; }
std::string HostPath(const std::string& p) { return p; }

int Shell(const std::string& command, std::string* output = nullptr) {
  const std::string log = testing::TempDir() + "/cli_install_test.out";
  const int status = std::system((command + " >" + Quote(log) + " 2>&1").c_str());
  if (output) *output = Read(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The posix platform takes the documents folder from XDG_DOCUMENTS_DIR.
fs::path DocumentsFolder(const fs::path& root) {
  const fs::path documents = root / "Documents";
  fs::create_directories(documents);
  setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
  return documents;
}
#endif

class CliInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string unique =
        "quillon-cli-" + std::to_string(std::random_device{}()) + "-" +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::temp_directory_path() / unique;
    fs::create_directories(root_);
    game_ = root_ / "Game";
    // The documents folder may be the user's own (Windows): work in a folder of our own there.
    docs_folder_ = "Quillon test " + unique;
    docs_ = DocumentsFolder(root_) / docs_folder_;
    fs::create_directories(docs_);
    bin_ = HostPath(QUILLON_BIN);
    pack_ = HostPath(QUILLON_PACK_BIN);
    stub_ = HostPath(QUILLON_STUB);
    if (stub_.empty() || !fs::exists(stub_)) {
      stub_ = (root_ / "stub.exe").string();
      const auto pe = quillon::testing::MakePeFixture().bytes;
      Write(stub_, std::string(pe.begin(), pe.end()));
    }
  }
  void TearDown() override {
    fs::remove_all(root_);
    fs::remove_all(docs_);
  }

  // A game tree with files the package replaces and deletes, and a package over it.
  std::string MakeInstaller() {
    std::mt19937 rng(5);
    auto bytes = [&](std::size_t n) {
      std::string s(n, '\0');
      for (char& c : s) c = static_cast<char>(rng());
      return s;
    };
    Write(game_ / "gta_sa.exe", "MZ game");
    Write(game_ / "data" / "handling.cfg", bytes(5000));
    Write(game_ / "models" / "gta3.img", bytes(3 << 20));
    Write(game_ / "obsolete.asi", bytes(100));
    fs::create_directories(game_ / "empty folder");
    Write(docs_ / "gta_sa.set", bytes(700));

    const fs::path src = root_ / "src";
    Write(src / "handling.cfg", bytes(4000));
    Write(src / "big.img", bytes((2 << 20) + 123));
    Write(src / "Vantor.sp", bytes(20000));
    Write(src / "empty.txt", "");
    Write(src / "settings.set", bytes(900));
    Write(src / "second.cfg", bytes(10));
    const std::string docs = docs_folder_;
    const std::string manifest = R"({
      "mod": {"name": "Integration mod", "game": 2, "description": "Test"},
      "actions": [
        {"copy": [
          {"source": "src/handling.cfg", "path": "DATA\\handling.cfg"},
          {"source": "src/big.img", "path": "models\\gta3.img"},
          {"source": "src/Vantor.sp", "path": "scripts\\plugins\\Vantor.sp"},
          {"source": "src/empty.txt", "path": "empty.txt"},
          {"source": "src/settings.set", "path": ")" + docs + R"(\\gta_sa.set",
           "folder": "DOCUMENTS"},
          {"source": "src/settings.set", "path": ")" + docs + R"(\\Quillon\\new.set",
           "folder": "DOCUMENTS"}
        ]},
        {"delete": [{"path": "obsolete.asi"}, {"path": "not there.asi"}]},
        {"copy": [{"source": "src/second.cfg", "path": "data\\handling.cfg"}]}
      ]})";
    Write(root_ / "manifest.json", manifest);
    const std::string installer = (root_ / "Integration.exe").string();
    std::string out;
    EXPECT_EQ(Shell(Quote(pack_) + " --manifest " + Quote((root_ / "manifest.json").string()) +
                  " --stub " + Quote(stub_) + " --out " + Quote(installer), &out),
              0)
        << out;
    return installer;
  }

  fs::path root_, game_, docs_;
  std::string docs_folder_, bin_, pack_, stub_;
};

TEST_F(CliInstallTest, InstallThenUninstallRestoresEveryByte) {
  const std::string installer = MakeInstaller();
  const Tree game_before = Snapshot(game_);
  const Tree docs_before = Snapshot(docs_);

  std::string out;
  ASSERT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                    Quote(game_.string()), &out), 0) << out;
  EXPECT_NE(out.find("Copying a file:  Vantor.sp"), std::string::npos) << out;
  EXPECT_EQ(Read(game_ / "data" / "handling.cfg"), Read(root_ / "src" / "second.cfg"));
  EXPECT_EQ(Read(game_ / "models" / "gta3.img"), Read(root_ / "src" / "big.img"));
  EXPECT_TRUE(fs::exists(game_ / "empty.txt"));
  EXPECT_FALSE(fs::exists(game_ / "obsolete.asi"));
  EXPECT_EQ(Read(docs_ / "Quillon" / "new.set"), Read(root_ / "src" / "settings.set"));
  const fs::path uninstaller = game_ / "Halvorn" / "Uninstall Integration.exe";
  ASSERT_TRUE(fs::exists(uninstaller));

  std::string inspect;
  EXPECT_EQ(Shell(Quote(bin_) + " inspect " + Quote(uninstaller.string()), &inspect), 0)
      << inspect;
  EXPECT_NE(inspect.find("role: uninstaller"), std::string::npos) << inspect;

  ASSERT_EQ(Shell(Quote(bin_) + " uninstall " + Quote(uninstaller.string()), &out), 0) << out;
  EXPECT_EQ(Snapshot(game_), game_before);
  EXPECT_EQ(Snapshot(docs_), docs_before);
}

TEST_F(CliInstallTest, RefusesAFolderWithoutTheGameAndExtractsInManualMode) {
  const std::string installer = MakeInstaller();
  const fs::path elsewhere = root_ / "Elsewhere";
  fs::create_directories(elsewhere);
  std::string out;
  EXPECT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                    Quote(elsewhere.string()), &out), 4) << out;
  EXPECT_TRUE(fs::is_empty(elsewhere));

  ASSERT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --manual --lang DE --game " +
                    Quote(elsewhere.string()), &out), 0) << out;
  const fs::path extracted = elsewhere / "Integration";
  EXPECT_EQ(Read(extracted / "Kopieren in den Spiel-Ordner" / "scripts" / "plugins" / "Vantor.sp"),
            Read(root_ / "src" / "Vantor.sp"));
  EXPECT_TRUE(fs::exists(extracted / "Kopieren in den Meine Dokumente" / docs_folder_ / "Quillon" /
                         "new.set"));
  EXPECT_EQ(Read(extracted / "readme.txt").substr(0, 3), "\xEF\xBB\xBF");

  EXPECT_EQ(Shell(Quote(bin_) + " install", &out), 2);
  EXPECT_EQ(Shell(Quote(bin_) + " install " + Quote(installer + ".missing") + " --game " +
                    Quote(game_.string()), &out), 3) << out;
}

#ifndef _WIN32
// Symbolic links in the game folder that lead outside it, or that are the target themselves,
// make the action refuse: nothing outside is written, no link is replaced or deleted.
TEST_F(CliInstallTest, LinksLeadingOutOfTheGameFolderAreRefused) {
  Write(game_ / "gta_sa.exe", "MZ game");
  const fs::path outside = root_ / "Outside";
  Write(outside / "victim.txt", "outside");
  fs::create_symlink(outside, game_ / "models");
  fs::create_symlink(outside / "victim.txt", game_ / "link.txt");
  fs::create_symlink(root_ / "nowhere.asi", game_ / "dangling.asi");
  Write(root_ / "src" / "x", "mod bytes");
  const std::string cases[] = {
      R"({"copy": [{"source": "src/x", "path": "models\\victim.txt"}]})",
      R"({"copy": [{"source": "src/x", "path": "models\\new.txt"}]})",
      R"({"copy": [{"source": "src/x", "path": "link.txt"}]})",
      R"({"copy": [{"source": "src/x", "path": "dangling.asi"}]})",
      R"({"delete": [{"path": "link.txt"}]})",
      R"({"replace_string": [{"path": "link.txt", "search": "out", "replacement": "in",
                          "search_type": "begins", "replace_type": "replace", "inserting": true}]})",
  };
  for (const std::string& action : cases) {
    SCOPED_TRACE(action);
    Write(root_ / "manifest.json",
          R"({"mod": {"name": "Links", "game": 2}, "actions": [)" + action + "]}");
    const std::string installer = (root_ / "Links.exe").string();
    std::string out;
    ASSERT_EQ(Shell(Quote(pack_) + " --manifest " + Quote((root_ / "manifest.json").string()) +
                        " --stub " + Quote(stub_) + " --out " + Quote(installer), &out), 0) << out;
    EXPECT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                        Quote(game_.string()), &out), 1) << out;
    EXPECT_NE(out.find("symbolic link"), std::string::npos) << out;
    EXPECT_EQ(Read(outside / "victim.txt"), "outside");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(root_ / "nowhere.asi"));
    EXPECT_TRUE(fs::is_symlink(game_ / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(game_ / "dangling.asi"));
    EXPECT_FALSE(fs::exists(game_ / "Halvorn"));
  }
}

// The uninstaller goes into the service folder: a "Halvorn" link that leads outside the game
// folder is refused as every package path through such a link is, before anything changes.
TEST_F(CliInstallTest, AServiceFolderLinkLeadingOutOfTheGameFolderIsRefused) {
  Write(game_ / "gta_sa.exe", "MZ game");
  Write(game_ / "a.txt", "game a");
  const fs::path outside = root_ / "Outside";
  fs::create_directories(outside);
  fs::create_symlink(outside, game_ / "Halvorn");
  Write(root_ / "src" / "x", "mod bytes");
  Write(root_ / "manifest.json", R"({"mod": {"name": "Links", "game": 2},
      "actions": [{"copy": [{"source": "src/x", "path": "a.txt"}]}]})");
  const std::string installer = (root_ / "Links.exe").string();
  std::string out;
  ASSERT_EQ(Shell(Quote(pack_) + " --manifest " + Quote((root_ / "manifest.json").string()) +
                      " --stub " + Quote(stub_) + " --out " + Quote(installer), &out), 0) << out;
  EXPECT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                      Quote(game_.string()), &out), 1) << out;
  EXPECT_NE(out.find("symbolic link"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(outside));
  EXPECT_EQ(Read(game_ / "a.txt"), "game a");
}

// The archive actions check links on the way to their archive as the others do: an import or a
// deletion through a link leading outside is refused and changes nothing, one through a link
// that stays inside the game folder works and is undone; an uninstaller meeting such a link
// leaves what lies behind it alone.
TEST_F(CliInstallTest, ArchiveChangesThroughLinksLeadingOutOfTheGameFolderAreRefused) {
  using quillon::gametest::Pattern;
  using quillon::gametest::SaArchiveBytes;
  const std::string archive = SaArchiveBytes({{"old.dff", 1, Pattern(3000, 'o')}});
  Write(game_ / "gta_sa.exe", "MZ game");
  const fs::path outside = root_ / "Outside";
  Write(outside / "gta3.img", archive);
  Write(game_ / "real" / "gta3.img", archive);
  fs::create_symlink(outside, game_ / "models");
  fs::create_symlink(outside / "gta3.img", game_ / "link.img");
  fs::create_symlink(game_ / "real", game_ / "inside");
  Write(root_ / "src" / "new.dff", Pattern(5000, 'n'));
  auto make = [&](const std::string& action) {
    Write(root_ / "manifest.json",
          R"({"mod": {"name": "Links", "game": 2}, "actions": [)" + action + "]}");
    const std::string installer = (root_ / "Links.exe").string();
    std::string out;
    EXPECT_EQ(Shell(Quote(pack_) + " --manifest " + Quote((root_ / "manifest.json").string()) +
                        " --stub " + Quote(stub_) + " --out " + Quote(installer), &out), 0) << out;
    return installer;
  };
  auto import_into = [](const std::string& path) {
    return R"({"import": [{"source": "src/new.dff", "archive": ")" + path +
           R"("}, {"source": "src/new.dff", "archive": ")" + path + R"(", "name": "old.dff"}]})";
  };
  auto delete_from = [](const std::string& path) {
    return R"({"delete_from_archive": [{"archive": ")" + path + R"(", "name": "old.dff"}]})";
  };
  for (const std::string& action : {import_into("models/gta3.img"), import_into("link.img"),
                                    delete_from("models/gta3.img"), delete_from("link.img")}) {
    SCOPED_TRACE(action);
    const std::string installer = make(action);
    std::string out;
    EXPECT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                        Quote(game_.string()), &out), 1) << out;
    EXPECT_NE(out.find("symbolic link"), std::string::npos) << out;
    EXPECT_TRUE(Read(outside / "gta3.img") == archive);
    EXPECT_TRUE(fs::is_symlink(game_ / "link.img"));
    EXPECT_FALSE(fs::exists(game_ / "Halvorn"));
  }

  const fs::path uninstaller = game_ / "Halvorn" / "Uninstall Links.exe";
  for (const std::string& action : {import_into("inside/gta3.img"),
                                    delete_from("inside/gta3.img")}) {
    SCOPED_TRACE(action);
    const std::string installer = make(action);
    std::string out;
    ASSERT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                        Quote(game_.string()), &out), 0) << out;
    EXPECT_TRUE(Read(game_ / "real" / "gta3.img") != archive);
    ASSERT_EQ(Shell(Quote(bin_) + " uninstall " + Quote(uninstaller.string()), &out), 0) << out;
    EXPECT_TRUE(Read(game_ / "real" / "gta3.img") == archive);
  }

  // Installed through a real folder that is a link to elsewhere by the time of the uninstall.
  const std::string installer = make(import_into("data/gta3.img"));
  Write(game_ / "data" / "gta3.img", archive);
  std::string out;
  ASSERT_EQ(Shell(Quote(bin_) + " install " + Quote(installer) + " --game " +
                      Quote(game_.string()), &out), 0) << out;
  const std::string installed = Read(game_ / "data" / "gta3.img");
  fs::rename(game_ / "data", outside / "data");
  fs::create_symlink(outside / "data", game_ / "data");
  Shell(Quote(bin_) + " uninstall " + Quote(uninstaller.string()), &out);
  EXPECT_NE(out.find("symbolic link"), std::string::npos) << out;
  EXPECT_TRUE(Read(outside / "data" / "gta3.img") == installed);
}
#endif

}  // namespace
