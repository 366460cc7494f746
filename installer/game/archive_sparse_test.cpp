// Install and uninstall cycles on a game-sized archive of real files: a 1 GiB sparse gta3.img
// neither grows nor fills its holes, and comes back byte for byte each time.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "installer/game/engine_components.h"
#include "installer/game/img/img_format.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/game/testing/engine_rig.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/env.h"
#include "installer/platform/posix/posix_test_support.h"

namespace quillon::gametest {
namespace {

// The archive is truncated up to this length, 1 GiB, so everything past the written head is a hole
// the file system need not allocate.
constexpr std::uint64_t kArchiveLength = std::uint64_t{1} << 30;
constexpr std::uint32_t kEntries = 4000;

// Header and directory written; the entries' data a hole. The first block starts right after
// the directory, so a new entry moves it.
std::string Head() {
  // Header plus one directory slot per entry, all zeros until filled in below.
  std::string head(img::kHeaderSize + img::kEntrySize * kEntries, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(head.data());
  std::memcpy(p, "VER2", 4);
  StoreU32(p + 4, kEntries);
  // Data begins at the first sector boundary at or after the end of the directory.
  std::uint32_t sector = static_cast<std::uint32_t>(img::SectorsFor(head.size()));
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    img::PackEntry({sector, 64, "model" + std::to_string(i) + ".dff"},
                   p + img::kHeaderSize + img::kEntrySize * i);
    // Each entry takes 64 sectors; after entries 99, 199 and so on, 16 more are skipped, so the
    // archive has gaps between blocks.
    sector += 64 + (i % 100 == 99 ? 16 : 0);
  }
  return head;
}

struct FileState {
  std::uint64_t length = 0;
  std::uint64_t allocated = 0;  // bytes the file system gave it
  bool as_made = false;         // the head, then nothing but zeros
};

FileState StateOf(const std::string& path, const std::string& head) {
  FileState state;
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  state.length = static_cast<std::uint64_t>(st.st_size);
  // st_blocks counts 512-byte units, so this is the space really allocated, which for a sparse
  // file is far below its length.
  state.allocated = static_cast<std::uint64_t>(st.st_blocks) * 512;
  std::unique_ptr<File> file;
  EXPECT_EQ(DefaultEnv().files->Open(path, OpenMode::kRead, &file), err::kSuccess);
  std::vector<char> chunk(16 << 20);
  std::size_t got = 0;
  // as_made stays false if the head cannot be read back or differs; after it, every later byte
  // must be zero.
  if (file->Read(chunk.data(), head.size(), &got) != err::kSuccess || got != head.size() ||
      std::memcmp(chunk.data(), head.data(), head.size()) != 0) {
    return state;
  }
  while (file->Read(chunk.data(), chunk.size(), &got) == err::kSuccess && got > 0) {
    if (std::any_of(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got),
                    [](char c) { return c != 0; })) {
      return state;
    }
  }
  state.as_made = true;
  return state;
}

TEST(ArchiveSparseTest, CyclesOnAOneGibibyteArchiveLeaveItAsItWas) {
  testing_support::TempFolder folder;
  const std::string game = folder.path() + "/game/";
  const std::string archive = game + "models/gta3.img";
  const std::string head = Head();
  testing_support::WriteNative(archive, head);
  // Extending with truncate writes nothing, so the rest of the gibibyte is one hole.
  ASSERT_EQ(truncate(archive.c_str(), static_cast<off_t>(kArchiveLength)), 0);
  const FileState before = StateOf(archive, head);
  ASSERT_TRUE(before.as_made);

  testing::PackageBytes p;
  // Two actions: one imports a new model, a replacement for MODEL17.DFF named in upper case, and a
  // new texture; the other deletes model3000.dff.
  p.Count(1).Raw('V', 1, V1(0)).Count(2);
  p.Raw('N', 3, Records({ImgRecord("models\\gta3.img", "new.dff", Pattern(300000, 'n')),
                         ImgRecord("models\\gta3.img", "MODEL17.DFF", Pattern(90000, 'r')),
                         ImgRecord("models\\gta3.img", "new.txd", Pattern(5000, 't'))}));
  p.Raw('N', 4, Records({ImgRecord("models\\gta3.img", "model3000.dff", "", false)}));
  const std::string installer = folder.path() + "/mod.exe";
  const std::vector<std::uint8_t> bytes = testing::MakeInstaller(p.bytes());
  testing_support::WriteNative(installer, std::string(bytes.begin(), bytes.end()));
  const std::string uninstaller = game + "Halvorn/Uninstall mod.exe";
  std::filesystem::create_directories(game + "Halvorn");

  // Each run gets fresh components; only the install, when no uninstaller exists yet, is told to
  // create one, and the same lambda then runs that uninstaller.
  auto run = [&](const std::string& file) {
    EngineComponents components(DefaultEnv());
    TWMActionManager& m = components.manager();
    m.SetSilent(true);
    m.wCurrentLanguage("EN");
    m.wFileName(file);
    m.SetUninstallerPath(uninstaller);
    m.SetCreatingUninstaller(!std::filesystem::exists(uninstaller));
    EXPECT_TRUE(m.LoadData()) << m.PackageError();
    m.AutoInstall = true;
    m.wGamePath(game);
    m.Start();
    return !m.Failed();
  };
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_TRUE(run(installer));
    // Growth shows the install appended data past the old end.
    EXPECT_GT(std::filesystem::file_size(archive), kArchiveLength);
    ASSERT_TRUE(run(uninstaller));
    // Removing the uninstaller makes the next cycle's install write a fresh one instead of reusing
    // it.
    std::filesystem::remove(uninstaller);
    const FileState after = StateOf(archive, head);
    // Length, content and allocation are compared with the state before the first cycle, so drift
    // across cycles would also fail.
    EXPECT_EQ(after.length, before.length);
    EXPECT_TRUE(after.as_made);
    // The holes stay holes: at most the sectors the install touched inside the old length.
    EXPECT_LE(after.allocated, before.allocated + (std::uint64_t{1} << 20));
  }
}

}  // namespace
}  // namespace quillon::gametest
