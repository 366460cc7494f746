#include "tools/quillon/preview_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "installer/app/testing/package_rig.h"
#include "installer/app/testing/package_run.h"
#include "installer/game/testing/game_fixture.h"
#include "installer/package/format.h"
#include "installer/ui/picture.h"
#include "tools/quillon/preview_run.h"

namespace quillon::cli {
namespace {

TEST(PreviewArgs, OptionsAndTheirMistakes) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* language;
    const char* page;
    int scale = 100;
  } cases[] = {
      {{"mod.exe", "--out", "p.png"}, true, "EN", "welcome"},
      {{"mod.exe", "--lang", "de", "--page", "failed", "--out", "p.png"}, true, "DE", "failed"},
      {{"--page", "progress", "--out", "p.png", "--lang", "RU", "mod.exe"}, true, "RU", "progress"},
      {{"mod.exe", "--scale", "150", "--out", "p.png"}, true, "EN", "welcome", 150},
      {{"mod.exe", "--scale", "125%", "--out", "p.png"}, true, "EN", "welcome", 125},
      {{"mod.exe", "--scale", "300", "--out", "p.png"}, true, "EN", "welcome", 300},
      {{"mod.exe", "--scale", "99", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--scale", "301", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--scale", "1.5", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--scale", "-150", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--scale", "00150", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--out", "p.png", "--scale"}, false, "", ""},
      {{"mod.exe", "--lang", "FR", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--page", "offers", "--out", "p.png"}, false, "", ""},
      {{"mod.exe"}, false, "", ""},
      {{"--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--out"}, false, "", ""},
      {{"a.exe", "b.exe", "--out", "p.png"}, false, "", ""},
      {{"mod.exe", "--zoom", "2", "--out", "p.png"}, false, "", ""},
  };
  for (const Case& c : cases) {
    PreviewOptions options;
    std::string error;
    const bool ok = ParsePreviewArgs(c.args, &options, &error);
    EXPECT_EQ(ok, c.ok) << c.args[0] << " " << error;
    EXPECT_EQ(error.empty(), c.ok);
    if (ok) {
      EXPECT_EQ(options.language, c.language);
      EXPECT_EQ(options.page, c.page);
      EXPECT_EQ(options.scale_percent, c.scale);
      EXPECT_EQ(options.out, "p.png");
    }
  }
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake.files.MakeDirectories("C:\\Temp");
    fake.files.MakeDirectories("C:\\Out");
  }

  // Draws the page of `installer`; the picture decoded.
  ui::Picture Draw(const std::string& installer, const std::string& page, int* code,
                   int scale_percent = 100) {
    PreviewOptions o;
    o.installer = installer;
    o.page = page;
    o.scale_percent = scale_percent;
    o.language = "DE";
    o.out = "C:\\Out\\" + page + ".png";
    std::ostringstream out, err;
    *code = RunPreview(fake.env(), o, out, err);
    ui::Picture picture;
    if (auto bytes = fake.files.ReadWholeFile(o.out)) {
      std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
      EXPECT_TRUE(ui::Picture::Decode(data, &picture));
    }
    return picture;
  }

  FakeEnv fake;
};

TEST_F(PreviewTest, WelcomePageIsWideWithScreenshotsAndNarrowWithout) {
  const std::vector<std::uint8_t> png = ui::EncodePng(ui::Bitmap(64, 48, ui::Rgb(10, 120, 200)));
  testing::PackageBytes with_shots;
  with_shots.Count(2)
      .ModDescription(format::kRoleInstaller, 2, "Camera", "A first-person view.")
      .Screenshots({{4, std::string(png.begin(), png.end())}})
      .Count(0);
  const auto bytes = testing::MakeInstaller(with_shots.bytes());
  fake.files.WriteWholeFile("C:\\shots.exe", std::string(bytes.begin(), bytes.end()));
  testing::ActionPackage plain;
  plain.Copy({{"data\\a.txt", "alpha"}});
  fake.files.WriteWholeFile("C:\\plain.exe", plain.InstallerBytes());

  int code = -1;
  ui::Picture wide = Draw("C:\\shots.exe", "welcome", &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(wide.width(), 1095);
  EXPECT_EQ(wide.height(), 601);
  ui::Picture narrow = Draw("C:\\plain.exe", "welcome", &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(narrow.width(), 811);
  EXPECT_EQ(narrow.height(), 601);
  // At 150 % the same layout is drawn half as large again.
  for (const char* page : {"welcome", "finish"}) {
    ui::Picture scaled = Draw("C:\\plain.exe", page, &code, 150);
    EXPECT_EQ(code, 0) << page;
    EXPECT_EQ(scaled.width(), 1217) << page;
    EXPECT_EQ(scaled.height(), 902) << page;
  }
}

// A preview changes nothing on the machine but its own picture: the run's pages come from a run
// on a machine in memory.
TEST_F(PreviewTest, RunPagesComeFromARunThatLeavesNothingBehind) {
  testing::ActionPackage package;
  package.Copy({{"data\\a.txt", "alpha"}, {"data\\b.txt", "beta"}, {"cfg.ini", "c", "DOCUMENTS"}});
  fake.files.WriteWholeFile("C:\\mod.exe", package.InstallerBytes());
  fake.files.MakeDirectories(testing::kDocumentsPath);
  fake.system.SetEnvironment("COMSPEC", "C:\\Windows\\system32\\cmd.exe");
  ASSERT_EQ(fake.files.SetCurrentDirectory("C:\\Out"), err::kSuccess);
  const std::string current = fake.files.CurrentDirectory();
  const TreeSnapshot before = fake.files.Snapshot();
  // The registry's keys and how many values each holds.
  const auto registry = [&] {
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (const RegistryRecord& record : fake.registry.Dump())
      keys.push_back({record.key, record.values.size()});
    return keys;
  };
  const auto registry_before = registry();

  PreviewRun run = RunForPreview(fake.env(), "C:\\mod.exe", "EN", "D:\\Shown\\");
  EXPECT_FALSE(run.failed);
  ASSERT_FALSE(run.log.empty());
  EXPECT_LE(run.half_log_lines, run.log.size());
  const auto mentions = [](const std::vector<std::string>& log, const std::string& text) {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_FALSE(mentions(run.log, "C:\\Games")) << "the machine in memory is never named";

  for (const char* page : {"progress", "finish", "failed"}) {
    PreviewOptions o;
    o.installer = "C:\\mod.exe";
    o.page = page;
    o.out = std::string(page) + ".png";  // relative to the current folder
    std::ostringstream out, err;
    EXPECT_EQ(RunPreview(fake.env(), o, out, err), 0) << page << ": " << err.str();
    EXPECT_TRUE(fake.files.FileExists("C:\\Out\\" + std::string(page) + ".png")) << page;
    fake.files.DeleteFile("C:\\Out\\" + std::string(page) + ".png");
  }
  EXPECT_EQ(fake.files.Snapshot(), before);
  EXPECT_EQ(fake.files.CurrentDirectory(), current);

  EXPECT_EQ(registry(), registry_before);
  EXPECT_TRUE(fake.processes.started().empty()) << "a preview never arranges to delete anything";

  // The failure page shows a run that failed half-way and was rolled back, as the window does.
  const PreviewRun failed = RunForPreview(fake.env(), "C:\\mod.exe", "EN", "D:\\Shown\\", true);
  EXPECT_TRUE(failed.failed);
  EXPECT_TRUE(mentions(failed.log, "Rolling back changes..."));
}

// A mod that imports into the game's archives previews the window's automatic run too.
TEST_F(PreviewTest, ArchiveImportsPreviewAnAutomaticRun) {
  testing::PackageBytes p;
  p.Count(1).Raw('V', 1, gametest::V1(0)).Count(1);
  p.Raw('N', 3, gametest::Records({gametest::ImgRecord("models\\gta3.img", "car.dff", "car")}));
  const std::vector<std::uint8_t> bytes = testing::MakeInstaller(p.bytes());
  fake.files.WriteWholeFile("C:\\img.exe", std::string(bytes.begin(), bytes.end()));
  const PreviewRun run = RunForPreview(fake.env(), "C:\\img.exe", "EN", "D:\\Shown\\");
  EXPECT_FALSE(run.failed);
  bool names_the_archive = false;
  for (const std::string& line : run.log)
    names_the_archive |= line.find("car.dff") != std::string::npos;
  EXPECT_TRUE(names_the_archive);
  ASSERT_FALSE(run.log.empty());
  EXPECT_EQ(run.log.front(), "Starting the Installation...") << "an automatic run, not an extraction";
  const PreviewRun failed = RunForPreview(fake.env(), "C:\\img.exe", "EN", "D:\\Shown\\", true);
  EXPECT_TRUE(failed.failed);
  EXPECT_FALSE(failed.log.empty());
}

// The package's skin dresses the preview as it dresses the installer's window.
TEST_F(PreviewTest, PackagesSkinDressesThePreview) {
  testing::ActionPackage plain;
  plain.Copy({{"data\\a.txt", "alpha"}});
  testing::ActionPackage skinned = plain;
  const std::vector<std::uint8_t> atlas = ui::EncodePng(ui::Bitmap(4, 4, ui::Rgb(0, 0, 255)));
  skinned.Skin(atlas, R"({"frmMain":{"Color":"clRed",)"
                      R"("Background":{"left":0,"top":0,"width":4,"height":4}}})");
  fake.files.WriteWholeFile("C:\\plain.exe", plain.InstallerBytes());
  fake.files.WriteWholeFile("C:\\skinned.exe", skinned.InstallerBytes());

  const auto red_pixels = [](const ui::Picture& p) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) n += p.bitmap().At(x, y) == ui::Rgb(255, 0, 0);
    return n;
  };
  int code = -1;
  const ui::Picture before = Draw("C:\\plain.exe", "welcome", &code);
  ASSERT_EQ(code, 0);
  const ui::Picture after = Draw("C:\\skinned.exe", "welcome", &code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(after.width(), before.width());
  EXPECT_NE(before.bitmap().At(0, 0), ui::Rgb(0, 0, 255));
  EXPECT_EQ(after.bitmap().At(0, 0), ui::Rgb(0, 0, 255));
  EXPECT_LT(red_pixels(before), 100);
  // Where no control covers the window, its skinned colour shows.
  EXPECT_GT(red_pixels(after), after.width() * after.height() / 4);
}

TEST_F(PreviewTest, BadInputsGiveTheirExitCodes) {
  int code = -1;
  Draw("C:\\missing.exe", "welcome", &code);
  EXPECT_EQ(code, 3);
  fake.files.WriteWholeFile("C:\\broken.exe", "MZ not an installer");
  Draw("C:\\broken.exe", "welcome", &code);
  EXPECT_EQ(code, 3);
  EXPECT_FALSE(fake.files.FileExists("C:\\Out\\welcome.png"));
  // Action records cut short: the welcome page alone would draw, but inspect refuses the file.
  testing::ActionPackage package;
  package.Copy({{"data\\a.txt", std::string(5000, 'a')}});
  std::string cut = package.InstallerBytes();
  const std::size_t at = cut.find(std::string(5000, 'a'));
  ASSERT_NE(at, std::string::npos);
  cut.erase(at + 100, 4000);
  fake.files.WriteWholeFile("C:\\cut.exe", cut);
  for (const char* page : {"welcome", "finish"}) {
    Draw("C:\\cut.exe", page, &code);
    EXPECT_EQ(code, 3) << page;
    EXPECT_FALSE(fake.files.FileExists("C:\\Out\\" + std::string(page) + ".png")) << page;
  }
}

}  // namespace
}  // namespace quillon::cli
