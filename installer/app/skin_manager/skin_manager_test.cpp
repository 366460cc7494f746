#include "installer/app/skin_manager/skin_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/app/skin_manager/skin_document.h"
#include "installer/package/action_manager.h"
#include "installer/package/format.h"
#include "installer/package/mod_description_data.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/fake/fake_env.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/fake/manual_timers.h"
#include "installer/ui/image_control.h"
#include "installer/ui/published_form.h"
#include "installer/ui/testing/fixed_text.h"
#include "installer/util/bytes.h"

namespace quillon {
namespace {

using ui::Color;
using ui::Rgb;

// A 4 x 2 atlas whose pixels all differ: (x, y) is red x*60, green y*100, blue 255, alpha 200 + x.
ui::Bitmap SampleAtlas() {
  ui::Bitmap atlas(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) atlas.Set(x, y, ui::Argb(200 + x, x * 60, y * 100, 255));
  return atlas;
}

std::vector<std::uint8_t> SampleAtlasPng() { return ui::EncodePng(SampleAtlas()); }

// The main window in small: a form "frmMain" with a picture "imgBack" and a second picture
// "imgLogo", set apart from the defaults so that every change shows.
struct SkinRig {
  ui::testing::FixedText text;
  ui::fake::FakeWindowSystem windows{&text};
  std::unique_ptr<ui::Form> form = windows.CreateForm({});
  ui::PublishedForm published_form{*form};
  ui::ImageControl* back = nullptr;
  ui::ImageControl* logo = nullptr;
  TWMSkinManager skin;
  int skin_errors = 0;

  SkinRig() {
    back = form->GetSurface().Add<ui::ImageControl>();
    back->name = "imgBack";
    back->SetBounds(10, 20, 30, 40);
    back->SetPicture(ui::Bitmap(1, 1, Rgb(1, 2, 3)));
    logo = form->GetSurface().Add<ui::ImageControl>();
    logo->name = "imgLogo";
    skin.AddComponent("frmMain", &published_form);
    skin.OnSkinError = [this] { ++skin_errors; };
    EXPECT_TRUE(skin.LoadAtlas(SampleAtlasPng()).ok());
  }
};

struct DocumentCase {
  const char* what;
  const char* json;
  bool applies;  // false: the document stops with an error
  ui::Rect bounds;
  Color font_color;
  // The picture of imgBack afterwards: its size and its top-left pixel.
  ui::Size picture;
  Color first_pixel;
  int skin_errors;
};

const ui::Rect kBounds{10, 20, 40, 60};
const Color kFont = ui::kBlack;
const ui::Size kOld{1, 1};
const Color kOldPixel = Rgb(1, 2, 3);

const DocumentCase kDocuments[] = {
    {"plain values set properties by name", R"({"frmMain":{"imgBack":{"Left":5,"Top":"6","Width":7,"Height":8}}})",
     true, {5, 6, 12, 14}, kFont, kOld, kOldPixel, 0},
    {"colour by name", R"({"frmMain":{"imgBack":{"Font":{"Color":"clRed"}}}})", true, kBounds,
     Rgb(255, 0, 0), kOld, kOldPixel, 0},
    {"colour by number (0x00BBGGRR)", R"({"frmMain":{"imgBack":{"Font":{"Color":16711680}}}})", true,
     kBounds, Rgb(0, 0, 255), kOld, kOldPixel, 0},
    {"colour by hexadecimal number", R"({"frmMain":{"imgBack":{"Font":{"Color":"$0000FF00"}}}})",
     true, kBounds, Rgb(0, 255, 0), kOld, kOldPixel, 0},
    {"a picture cut from the atlas",
     R"({"frmMain":{"imgBack":{"Picture":{"left":1,"top":1,"width":2,"height":1}}}})", true,
     kBounds, kFont, {2, 1}, ui::Argb(201, 60, 100, 255), 0},
    {"order of the four names does not matter",
     R"({"frmMain":{"imgBack":{"Picture":{"height":2,"width":1,"top":0,"left":3}}}})", true,
     kBounds, kFont, {1, 2}, ui::Argb(203, 180, 0, 255), 0},
    {"without height", R"({"frmMain":{"imgBack":{"Picture":{"left":1,"top":1,"width":2}}}})",
     true, kBounds, kFont, kOld, kOldPixel, 0},
    {"without width", R"({"frmMain":{"imgBack":{"Picture":{"left":1,"top":1,"height":1}}}})",
     true, kBounds, kFont, kOld, kOldPixel, 0},
    {"without top", R"({"frmMain":{"imgBack":{"Picture":{"left":1,"width":2,"height":1}}}})",
     true, kBounds, kFont, kOld, kOldPixel, 0},
    {"without left", R"({"frmMain":{"imgBack":{"Picture":{"top":1,"width":2,"height":1}}}})",
     true, kBounds, kFont, kOld, kOldPixel, 0},
    {"rectangle names compared exactly",
     R"({"frmMain":{"imgBack":{"Picture":{"Left":1,"top":1,"width":2,"height":1}}}})", true,
     kBounds, kFont, kOld, kOldPixel, 0},
    {"names matching nothing change nothing",
     R"({"frmNone":{"imgBack":{"Left":1}},"frmMain":{"imgNone":{"Left":1},"Nothing":3,"imgBack":{"Nothing":{"Left":2},"Colour":"clRed"}}})",
     true, kBounds, kFont, kOld, kOldPixel, 0},
    {"a level that is not an object is skipped",
     R"({"frmMain":{"imgBack":[{"Left":1}],"imgLogo":"","Left":{}},"x":null})", true, kBounds,
     kFont, kOld, kOldPixel, 3},
    {"a level after a skipped one still applies",
     R"({"frmMain":{"imgLogo":[1],"imgBack":{"Top":1}}})", true, {10, 1, 40, 41}, kFont, kOld,
     kOldPixel, 1},
    {"a document that is not an object", R"([{"frmMain":{"imgBack":{"Left":1}}}])", false, kBounds,
     kFont, kOld, kOldPixel, 1},
    {"a document that is not JSON", R"({"frmMain":{"imgBack":{"Left":1})", false, kBounds, kFont,
     kOld, kOldPixel, 1},
    {"a value that does not convert changes nothing",
     R"({"frmMain":{"imgBack":{"Left":5,"Top":"six","Width":7}}})", false, kBounds, kFont,
     kOld, kOldPixel, 0},
    {"a size beyond any screen changes nothing",
     R"({"frmMain":{"imgBack":{"Left":5,"Width":5000,"Top":1}}})", false, kBounds, kFont,
     kOld, kOldPixel, 0},
    {"a place far off any screen changes nothing",
     R"({"frmMain":{"imgBack":{"Top":-2147483647,"Left":1}}})", false, kBounds, kFont, kOld,
     kOldPixel, 0},
    {"a font of no size changes nothing",
     R"({"frmMain":{"imgBack":{"Font":{"Size":0,"Color":"clRed"}}}})", false, kBounds, kFont, kOld,
     kOldPixel, 0},
    {"a colour that is neither name nor number changes nothing",
     R"({"frmMain":{"imgBack":{"Font":{"Color":"reddish"}},"imgLogo":{"Left":1},"Caption":"x"}})", false,
     kBounds, kFont, kOld, kOldPixel, 0},
    {"a rectangle outside the atlas changes nothing",
     R"({"frmMain":{"imgBack":{"Picture":{"left":3,"top":0,"width":2,"height":1},"Left":1}}})",
     false, kBounds, kFont, kOld, kOldPixel, 0},
    {"a rectangle whose size overflows changes nothing",
     R"({"frmMain":{"imgBack":{"Picture":{"left":2147483647,"top":0,"width":2147483647,"height":1}}}})",
     false, kBounds, kFont, kOld, kOldPixel, 0},
};

TEST(SkinDocumentTest, AppliesComponentByComponent) {
  for (const DocumentCase& c : kDocuments) {
    SCOPED_TRACE(c.what);
    SkinRig rig;
    const Status s = rig.skin.ParseJson(c.json);
    EXPECT_EQ(s.ok(), c.applies) << s.message();
    EXPECT_EQ(rig.back->BoundsRect(), c.bounds);
    EXPECT_EQ(rig.back->GetFont().color, c.font_color);
    const ui::Picture& p = rig.back->GetPicture();
    EXPECT_EQ(p.width(), c.picture.width);
    EXPECT_EQ(p.height(), c.picture.height);
    if (!p.empty()) {
      EXPECT_EQ(p.bitmap().At(0, 0), c.first_pixel);
    }
    EXPECT_EQ(rig.skin_errors, c.skin_errors);
  }
}

// A picture cut before the error is not set either: the document is checked whole first.
TEST(SkinDocumentTest, AnErrorLateInTheDocumentLeavesEarlierEntriesUnapplied) {
  SkinRig rig;
  const Status s = rig.skin.ParseJson(
      R"({"frmMain":{"Caption":"Skinned","imgBack":{"Picture":{"left":0,"top":0,"width":1,"height":1}},"imgLogo":{"Width":-1}}})");
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("imgLogo"), std::string::npos) << s.message();
  EXPECT_EQ(rig.form->Caption(), "");
  EXPECT_EQ(rig.back->GetPicture().bitmap().At(0, 0), kOldPixel);
}

// Nesting is capped: a document nested far deeper than any skin needs is refused, not followed
// down the stack.
TEST(SkinDocumentTest, DeepNestingIsRefused) {
  const auto nested = [](int depth, const std::string& inner) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"a":)";
    text += inner;
    return text + std::string(depth, '}');
  };
  for (int depth : {SkinDocument::kMaxDepth, 20000}) {
    SkinRig rig;
    const std::string text = R"({"frmMain":{"Caption":"Skinned","imgBack":)" + nested(depth, "1") + "}}";
    const Status s = rig.skin.ParseJson(text);
    EXPECT_FALSE(s.ok()) << depth;
    EXPECT_NE(s.message().find("nests deeper"), std::string::npos) << s.message();
    EXPECT_EQ(rig.form->Caption(), "") << depth;
  }
  SkinRig rig;
  EXPECT_TRUE(rig.skin.ParseJson(R"({"frmMain":{"Caption":"Skinned","x":)" +
                                 nested(SkinDocument::kMaxDepth - 3, "1") + "}}"));
  EXPECT_EQ(rig.form->Caption(), "Skinned");
}

TEST(SkinDocumentTest, FormPropertiesAndBooleans) {
  SkinRig rig;
  ASSERT_TRUE(rig.skin.ParseJson(
      R"({"frmMain":{"Caption":"Skinned","imgLogo":{"Visible":false,"Font":{"Name":"Verdana","Size":"14","Bold":true}}}})"));
  EXPECT_EQ(rig.form->Caption(), "Skinned");
  EXPECT_FALSE(rig.logo->Visible());
  EXPECT_EQ(rig.logo->GetFont().face, "Verdana");
  EXPECT_EQ(rig.logo->GetFont().size, 14);
  EXPECT_TRUE(rig.logo->GetFont().bold);
}

TEST(SkinDocumentTest, CutPngCopiesColourAndAlpha) {
  const ui::Bitmap atlas = SampleAtlas();
  ui::Picture picture;
  ASSERT_TRUE(CutPNG(atlas, &picture, {1, 0, 4, 2}));
  ASSERT_EQ(picture.width(), 3);
  ASSERT_EQ(picture.height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.bitmap().At(x, y), atlas.At(x + 1, y));
  for (ui::Rect outside : {ui::Rect{-1, 0, 1, 1}, ui::Rect{0, 0, 5, 1}, ui::Rect{0, 1, 1, 3},
                           ui::Rect{2, 0, 2, 1}}) {
    EXPECT_FALSE(CutPNG(atlas, &picture, outside));
    EXPECT_EQ(picture.width(), 3);
  }
}

// --- the V7 record --------------------------------------------------------------------------

constexpr const char* kInstaller = "C:\\Downloads\\mod.exe";

std::vector<std::uint8_t> SkinRecord(const std::vector<std::uint8_t>& png, const std::string& json,
                                     std::uint32_t first_field = 0) {
  ByteWriter w;
  w.U32(first_field);
  w.U32(static_cast<std::uint32_t>(png.size()));
  w.Bytes(png.data(), png.size());
  w.U32(static_cast<std::uint32_t>(json.size()));
  w.Bytes(json.data(), json.size());
  return w.bytes();
}

struct RecordRig : SkinRig {
  FakeEnv fake;
  TWMModDescriptionData v1;
  TWMSkinData data;
  std::unique_ptr<TWMActionManager> manager;
  RecordRig() { skin.Attach(data); }
  ~RecordRig() { data.wActionManager(nullptr); }

  // Loads an installer whose package holds V1 and a V7 record with `payload`.
  bool Load(const std::vector<std::uint8_t>& payload) {
    testing::PackageBytes package;
    package.Count(2).ModDescription(1, 2, "Skinned").Raw('V', 7, payload).Count(0);
    const std::vector<std::uint8_t> installer = testing::MakeInstaller(package.bytes());
    fake.files.WriteWholeFile(kInstaller, std::string(installer.begin(), installer.end()));
    manager = std::make_unique<TWMActionManager>(fake.env());
    v1.wActionManager(manager.get());
    data.wActionManager(manager.get());
    manager->wCurrentLanguage("EN");
    manager->wFileName(kInstaller);
    return manager->LoadData().ok();
  }
};

TEST(SkinRecordTest, ReadsTheRecordKeepsItAndAppliesIt) {
  RecordRig rig;
  const std::string json = R"({"frmMain":{"imgBack":{"Picture":{"left":0,"top":1,"width":4,"height":1}}}})";
  const std::vector<std::uint8_t> payload = SkinRecord(SampleAtlasPng(), json, 0xABCD);
  ASSERT_TRUE(rig.Load(payload)) << rig.manager->PackageError();
  EXPECT_TRUE(rig.skin.LastError().ok()) << rig.skin.LastError().message();
  EXPECT_EQ(rig.data.ComponentID(), "V7");
  EXPECT_EQ(rig.skin.JsonText(), json);
  EXPECT_EQ(rig.skin.Atlas().size(), (ui::Size{4, 2}));
  EXPECT_EQ(rig.back->GetPicture().width(), 4);
  EXPECT_EQ(rig.back->GetPicture().bitmap().At(3, 0), ui::Argb(203, 180, 100, 255));
  std::vector<std::uint8_t> kept(rig.data.GetDataSize());
  rig.data.GetData(kept.data());
  EXPECT_EQ(kept, payload);
}

TEST(SkinRecordTest, DamagedRecordsChangeNothing) {
  const std::vector<std::uint8_t> png = SampleAtlasPng();
  const std::string json = R"({"frmMain":{"imgBack":{"Left":1}}})";
  std::vector<std::uint8_t> long_atlas = SkinRecord(png, json);
  StoreU32(long_atlas.data() + format::kSkinAtlasLengthOffset, 0xFFFFFFF0u);
  std::vector<std::uint8_t> long_json = SkinRecord(png, json);
  StoreU32(long_json.data() + format::kSkinHeadSize + png.size(), 0x7FFFFFFFu);
  std::vector<std::uint8_t> not_png = SkinRecord({'G', 'I', 'F', '8', '9', 'a', 0, 0}, json);
  std::vector<std::uint8_t> jpeg_atlas = SkinRecord({0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, json);
  const std::vector<std::uint8_t> short_head = {1, 2, 3};
  for (const auto& payload : {long_atlas, long_json, not_png, jpeg_atlas, short_head}) {
    RecordRig rig;
    rig.Load(payload);
    EXPECT_EQ(rig.back->BoundsRect(), kBounds);
    EXPECT_EQ(rig.back->GetPicture().width(), 1);
  }
}

// --- designer mode ----------------------------------------------------------------------------

constexpr const char* kFolder = "C:\\Skins";

struct FileRig : SkinRig {
  FakeEnv fake;
  ui::fake::ManualTimers timers;
  FileRig() { skin.SetFileServices(&fake.files, &timers, kFolder); }
  ~FileRig() { skin.SetFileServices(nullptr, nullptr, ""); }
  void Write(const char* name, const std::string& bytes) {
    fake.files.WriteWholeFile(std::string(kFolder) + "\\" + name, bytes);
  }
  void WritePng() {
    const std::vector<std::uint8_t> png = SampleAtlasPng();
    Write("skin.png", std::string(png.begin(), png.end()));
  }
};

TEST(SkinFilesTest, WatchesBothFilesAndReappliesOnChange) {
  FileRig rig;
  rig.fake.files.MakeDirectories(kFolder);
  rig.WritePng();
  rig.Write("skin.json", R"({"frmMain":{"imgBack":{"Left":1}}})");

  rig.timers.Advance(1000);
  EXPECT_EQ(rig.back->Left(), 10) << "nothing is read before LoadedFromFiles";

  rig.skin.SetLoadedFromFiles(true);
  rig.timers.Advance(TWMSkinManager::kWatchIntervalMs);
  EXPECT_EQ(rig.back->Left(), 1);

  // Unchanged files are not applied again.
  rig.back->SetLeft(50);
  rig.timers.Advance(900);
  EXPECT_EQ(rig.back->Left(), 50);

  rig.Write("skin.json", R"({"frmMain":{"imgBack":{"Left":2,"Picture":{"left":0,"top":0,"width":2,"height":2}}}})");
  rig.timers.Advance(TWMSkinManager::kWatchIntervalMs);
  EXPECT_EQ(rig.back->Left(), 2);
  EXPECT_EQ(rig.back->GetPicture().width(), 2);

  rig.skin.SetLoadedFromFiles(false);
  rig.Write("skin.json", R"({"frmMain":{"imgBack":{"Left":3}}})");
  rig.timers.Advance(1000);
  EXPECT_EQ(rig.back->Left(), 2);
}

TEST(SkinFilesTest, NothingIsLoadedWhileEitherFileIsMissing) {
  FileRig rig;
  rig.fake.files.MakeDirectories(kFolder);
  rig.WritePng();
  rig.skin.SetLoadedFromFiles(true);
  rig.timers.Advance(1000);
  EXPECT_EQ(rig.back->Left(), 10);
  EXPECT_TRUE(rig.skin.JsonText().empty());

  rig.Write("skin.json", R"({"frmMain":{"imgBack":{"Left":4}}})");
  rig.timers.Advance(TWMSkinManager::kWatchIntervalMs);
  EXPECT_EQ(rig.back->Left(), 4);
}

}  // namespace
}  // namespace quillon
