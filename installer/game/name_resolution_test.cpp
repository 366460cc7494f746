#include "installer/game/name_resolution.h"

#include <gtest/gtest.h>

namespace quillon {
namespace {

struct Case {
  const char* what;
  const char* config;  // description store text
  std::uint32_t mod_type;
  const char* file;
  const char* expected_name;
  const char* expected_path;
};

TEST(NameResolutionTest, Cases) {
  const Case cases[] = {
      {"no N3 section: own name and path", "[DEFAULT_N3]\n0=infernus.dff\n", 0, "infernus.dff",
       "infernus.dff", "models\\x.img"},
      {"no N3 section, MODEL_PARAM renames", "[MODEL_PARAM]\nNAME=forced\n", 0, "a.b.dff",
       "forced.dff", "models\\x.img"},
      {"MODEL_PARAM path with name", "[MODEL_PARAM]\nNAME=f\nPATH=models\\y.img\n", 0, "a.txd",
       "f.txd", "models\\y.img"},
      {"MODEL_PARAM path alone does nothing", "[MODEL_PARAM]\nPATH=models\\y.img\n", 0, "a.txd",
       "a.txd", "models\\x.img"},
      {"exact default match ignoring case",
       "[DEFAULT_N3]\n0=infernus.dff\n1=infernus.txd\n[N3]\n0=cheetah.dff\n1=cheetah.txd\n", 0,
       "INFERNUS.DFF", "cheetah.dff", "models\\x.img"},
      {"match at index 1", "[DEFAULT_N3]\n0=infernus.dff\n1=infernus.txd\n[N3]\n0=cheetah.dff\n1=cheetah.txd\n",
       0, "infernus.txd", "cheetah.txd", "models\\x.img"},
      {"match whose target is null keeps the name",
       "[DEFAULT_N3]\n0=infernus.dff\n[N3]\n0=null\n", 0, "infernus.dff", "infernus.dff",
       "models\\x.img"},
      {"numbered suffix 3", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 8, "wheel3.dff",
       "rim3.dff", "models\\x.img"},
      {"numbered suffix 18", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 62, "wheel18.txd",
       "rim18.txd", "models\\x.img"},
      {"suffix 9 does not count", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 8,
       "wheel9.dff", "wheel9.dff", "models\\x.img"},
      {"suffix 0 does not count", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 8,
       "wheel0.dff", "wheel0.dff", "models\\x.img"},
      {"suffix rule only for listed types", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 7,
       "wheel3.dff", "wheel3.dff", "models\\x.img"},
      {"suffix rule is case-sensitive", "[DEFAULT_N3]\n0=wheel.dff\n[N3]\n0=rim.dff\n", 8,
       "WHEEL3.dff", "WHEEL3.dff", "models\\x.img"},
      {"null line renames keeping the extension",
       "[DEFAULT_N3]\n0=null\n[N3]\n0=bmypol1.x.dff\n", 0, "anything.txd", "bmypol1.txd",
       "models\\x.img"},
      {"a later null line overrides", "[DEFAULT_N3]\n0=null\n1=null\n[N3]\n0=first.dff\n1=second.dff\n",
       0, "a.dff", "second.dff", "models\\x.img"},
      {"type 60 goes to gta3.img", "[DEFAULT_N3]\n0=a.dff\n[N3]\n0=b.dff\n", 60, "a.dff", "b.dff",
       "models\\gta3.img"},
      {"skin model", "[N3]\n0=null\n[RPM]\nREPLASE_MODEL=43948\n", 0, "bmypol1.dff",
       "144909_bmypol1.dff", "cleo\\skin.img"},
      {"skin model cut to 23", "[N3]\n0=null\n[RPM]\nREPLASE_MODEL=43948\n", 0,
       "averyveryverylongname.x.txd", "144909_averyveryver.txd", "cleo\\skin.img"},
      {"skin then MODEL_PARAM", "[N3]\n[RPM]\nREPLASE_MODEL=43948\n[MODEL_PARAM]\nNAME=m\n", 0,
       "b.dff", "m.dff", "cleo\\skin.img"},
  };
  for (const Case& c : cases) {
    TSPMemIniFile store;
    store.SetText(c.config);
    const ImgTarget t = ResolveImgTarget({&store, "N3", c.mod_type, 144909}, "models\\x.img", c.file);
    EXPECT_EQ(t.file_name, c.expected_name) << c.what;
    EXPECT_EQ(t.archive_path, c.expected_path) << c.what;
    EXPECT_LE(t.skin ? t.file_name.size() : 0u, 23u) << c.what;
  }
}

}  // namespace
}  // namespace quillon
