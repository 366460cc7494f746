#include "installer/app/offers/offer_kit.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "installer/platform/fake/fake_shell.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/whole_file.h"
#include "installer/util/text.h"

namespace quillon::offers {
namespace {

constexpr char kFolder[] = "C:\\Setup";
constexpr char kOffersPath[] = "C:\\Setup\\offers.json";

class OfferKitTest : public ::testing::Test {
 protected:
  std::string Title(const TC32Slides* slides, int slide) {
    return Utf16ToUtf8(slides->Slides[slide].CheckBoxes[0].Title);
  }
  MemoryFileSystem files;
  FakeShell shell;
  OfferKit kit{files, shell, kFolder};
};

TEST(HttpsAddress, OnlyHttpsWithAHostIsAccepted) {
  struct Case {
    const char* address;
    bool ok;
  } cases[] = {
      {"https://example.org/browser", true}, {"HTTPS://example.org", true},
      {"http://example.org", false},         {"ftp://example.org", false},
      {"file:///C:/setup.exe", false},       {"https://", false},
      {"https:///path", false},              {"example.org", false},
      {"https://exa mple.org", false},       {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsHttpsAddress(c.address), c.ok) << c.address;
}

TEST_F(OfferKitTest, AShippedInstallerWithoutTheFileOffersNothing) {
  kit.c32ApiInit(u"1042");
  EXPECT_EQ(kit.Placement(), "1042");
  EXPECT_EQ(kit.c32LoadSettingsSync(), nullptr);
  EXPECT_EQ(kit.LastError(), "");
}

TEST_F(OfferKitTest, OffersBecomeOneSlideWithOneCheckBoxEach) {
  ASSERT_EQ(files.WriteWholeFile(kOffersPath, R"({"offers": [
      {"title": "A browser", "page": "https://example.org/browser"},
      {"title": "Ein Archivprogramm \u00e4", "page": "https://example.org/archiver"}]})"),
            err::kSuccess);
  TC32Slides* slides = kit.c32LoadSettingsSync();
  ASSERT_NE(slides, nullptr);
  ASSERT_EQ(slides->Count, 2);
  EXPECT_EQ(slides->Slides[0].CheckBoxCount, 1u);
  EXPECT_EQ(Title(slides, 0), "A browser");
  EXPECT_EQ(Title(slides, 1), "Ein Archivprogramm \xC3\xA4");
  EXPECT_EQ(slides->Slides[1].CheckBoxes[0].Checked, 0u);
  // The list stays the same until the kit is finalized.
  EXPECT_EQ(kit.c32LoadSettingsSync(), slides);
}

TEST_F(OfferKitTest, AnUnusableFileOffersNothingAndSaysWhy) {
  const std::string long_title(1024, 'x');
  struct Case {
    std::string json;
    const char* error_part;
  } cases[] = {
      {R"({"offers": [{"title": "A", "page": "http://example.org"}]})", "not an https address"},
      {R"({"offers": [{"title": "A", "page": "https://example.org"},
                      {"title": "B", "page": "file:///C:/run.exe"}]})", "not an https address"},
      {R"({"offers": [{"title": "A", "page": "https://example.org")", "\"offers\" list"},
      {R"(["https://example.org"])", "\"offers\" list"},
      {R"({"offers": {"title": "A"}})", "\"offers\" list"},
      {R"({"offers": [{"page": "https://example.org"}]})", "\"title\" and a \"page\""},
      {R"({"offers": [{"title": 7, "page": "https://example.org"}]})", "\"title\" and a \"page\""},
      {R"({"offers": [{"title": "", "page": "https://example.org"}]})", "1 to 1023"},
      {R"({"offers": [{"title": ")" + long_title + R"(", "page": "https://example.org"}]})", "1 to 1023"},
      {"{\"offers\": []}" + std::string(kMaxWholeFile, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(files.WriteWholeFile(kOffersPath, c.json), err::kSuccess);
    EXPECT_EQ(kit.c32LoadSettingsSync(), nullptr) << c.json.substr(0, 80);
    EXPECT_NE(kit.LastError().find(c.error_part), std::string::npos) << kit.LastError();
  }
  EXPECT_TRUE(shell.opened_urls().empty());
}

TEST_F(OfferKitTest, InstallOpensTheChosenPagesOnItsOwnThreadAndReportsLast) {
  ASSERT_EQ(files.WriteWholeFile(kOffersPath, R"({"offers": [
      {"title": "A", "page": "https://example.org/a"},
      {"title": "B", "page": "https://example.org/b"},
      {"title": "C", "page": "https://example.org/c"}]})"),
            err::kSuccess);
  TC32Slides* slides = kit.c32LoadSettingsSync();
  ASSERT_NE(slides, nullptr);
  slides->Slides[0].CheckBoxes[0].Checked = 1;
  slides->Slides[2].CheckBoxes[0].Checked = 1;

  struct Report {
    std::string text;
    int value, done;
    std::thread::id thread;
  };
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<Report> reports;
  ASSERT_TRUE(kit.c32InstallAsync(slides, [&](const std::u16string& text, int value, int done) {
    std::lock_guard lock(mutex);
    reports.push_back({Utf16ToUtf8(text), value, done, std::this_thread::get_id()});
    finished.notify_all();
    return 1;
  }));
  // One install per kit.
  EXPECT_FALSE(kit.c32InstallAsync(slides, [](const std::u16string&, int, int) { return 1; }));
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, std::chrono::seconds(10),
                                  [&] { return !reports.empty() && reports.back().done != 0; }));
  }
  kit.c32Finalize();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].text, "A");
  EXPECT_EQ(reports[0].value, 100);
  EXPECT_EQ(reports[1].text, "C");
  EXPECT_EQ(reports[2].text, "");
  EXPECT_EQ(reports[2].done, 1);
  for (const Report& r : reports) EXPECT_NE(r.thread, std::this_thread::get_id());
  EXPECT_EQ(shell.opened_urls(), (std::vector<std::string>{"https://example.org/a", "https://example.org/c"}));
}

TEST_F(OfferKitTest, InstallNeedsTheKitsOwnList) {
  TC32Slides foreign;
  EXPECT_FALSE(kit.c32InstallAsync(&foreign, [](const std::u16string&, int, int) { return 1; }));
  EXPECT_FALSE(kit.c32InstallAsync(nullptr, [](const std::u16string&, int, int) { return 1; }));
}

}  // namespace
}  // namespace quillon::offers
