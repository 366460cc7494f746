#include "tools/quillon/preview_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "installer/app/testing/package_rig.h"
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
  } cases[] = {
      {{"mod.exe", "--out", "p.png"}, true, "EN", "welcome"},
      {{"mod.exe", "--lang", "de", "--page", "failed", "--out", "p.png"}, true, "DE", "failed"},
      {{"--page", "progress", "--out", "p.png", "--lang", "RU", "mod.exe"}, true, "RU", "progress"},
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
  ui::Picture Draw(const std::string& installer, const std::string& page, int* code) {
    PreviewOptions o;
    o.installer = installer;
    o.page = page;
    o.language = "DE";
    o.out = "C:\\Out\\" + page + ".png";
    o.scratch_parent = "C:\\Temp";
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
}

TEST_F(PreviewTest, RunPagesComeFromARunThatLeavesNothingBehind) {
  testing::ActionPackage package;
  package.Copy({{"data\\a.txt", "alpha"}, {"data\\b.txt", "beta"}, {"data\\c.txt", "gamma"}});
  fake.files.WriteWholeFile("C:\\mod.exe", package.InstallerBytes());
  const auto registry_before = fake.registry.Dump().size();
  fake.system.SetEnvironment("COMSPEC", "C:\\Windows\\system32\\cmd.exe");

  PreviewRun run = RunForPreview(fake.env(), "C:\\mod.exe", "EN", "C:\\Temp", "D:\\Shown\\");
  EXPECT_FALSE(run.failed);
  ASSERT_FALSE(run.log.empty());
  EXPECT_LE(run.half_log_lines, run.log.size());
  for (const std::string& line : run.log) EXPECT_EQ(line.find("C:\\Temp"), std::string::npos) << line;

  for (const char* page : {"progress", "finish", "failed"}) {
    int code = -1;
    ui::Picture p = Draw("C:\\mod.exe", page, &code);
    EXPECT_EQ(code, 0) << page;
    EXPECT_EQ(p.width(), 811) << page;
  }
  // The scratch folders are gone and the machine's registry is as it was.
  std::vector<DirEntry> left;
  fake.files.List("C:\\Temp", &left);
  EXPECT_TRUE(left.empty());
  EXPECT_EQ(fake.registry.Dump().size(), registry_before);
  EXPECT_TRUE(fake.processes.started().empty()) << "a preview never arranges to delete anything";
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
}

}  // namespace
}  // namespace quillon::cli
