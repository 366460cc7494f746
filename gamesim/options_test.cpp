#include "gamesim/options.h"

#include <gtest/gtest.h>

namespace gamesim {
namespace {

TEST(SimulatorOptionsTest, GuiRunsTakeScreenInputAndPictures) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--gui", "--screen", "800x600", "--input", "2:1,-50,41.6,55+16",
                            "--input", "3:0,0,0", "--png", "3=Z:\\out\\frame.png"},
                           &options, &error))
      << error;
  EXPECT_TRUE(options.gui);
  EXPECT_EQ(options.screen_width, 800);
  EXPECT_EQ(options.screen_height, 600);
  ASSERT_EQ(options.inputs.size(), 2u);
  const FrameInput& two = options.inputs[2];
  EXPECT_TRUE(two.left);
  EXPECT_FLOAT_EQ(two.delta_x, -50);
  EXPECT_FLOAT_EQ(two.delta_y, 41.6f);
  EXPECT_EQ(two.keys, (std::vector<int>{55, 16}));
  EXPECT_FALSE(options.inputs[3].left);
  EXPECT_TRUE(options.inputs[3].keys.empty());
  EXPECT_EQ(options.pngs[3], "Z:\\out\\frame.png");
}

TEST(SimulatorOptionsTest, CameraRunsAreGuiRunsWithActionsPerFrame) {
  Options options;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--camera", "--act", "2:view", "--act", "2:anim=Floor_hit", "--act",
                            "5:stick=1,-128"},
                           &options, &error))
      << error;
  EXPECT_TRUE(options.camera);
  EXPECT_TRUE(options.gui);
  EXPECT_EQ(options.actions[2], (std::vector<std::string>{"view", "anim=Floor_hit"}));
  EXPECT_EQ(options.actions[5], (std::vector<std::string>{"stick=1,-128"}));
}

TEST(SimulatorOptionsTest, MalformedGuiValuesAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--screen", "800"},         {"--screen", "0x600"},       {"--input", "2:1,0"},
      {"--input", "2:2,0,0"},      {"--input", "2:1,x,0"},      {"--input", "x:1,0,0"},
      {"--input", "2:1,0,0,300"},  {"--input", "2:1,0,0,5+"},   {"--png", "x=a.png"},
      {"--png", "3"},              {"--act", "view"},           {"--act", "2:"},
      {"--act", "-1:view"},
  };
  for (const auto& args : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(ParseOptions(args, &options, &error)) << args[0] << " " << args[1];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace gamesim
