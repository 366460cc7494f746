#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gamesim {

// A run of the simulated game, from the command line:
//   --version N        game build to simulate: 1, 2, 3, or 0 for an unrecognised executable
//   --file DEST=SRC    copy SRC into the game folder as DEST (folders made as needed)
//   --folder DEST      make an empty folder
//   --junk DEST        write a file that is not a library (for a plug-in that fails to load)
//   --asi DEST         load DEST as the ASI loader would, in the order given
//   --plan NAME=PLAN   registrations for the test plug-in copied as NAME (see test_plugin.cpp)
//   --frames N         frames to run after loading (default 1)
//   --bench N          then time N frames with recording off
//   --probe-unreadable the page of the version probe cannot be read while the ASI files load
//                      (an executable that does not map it)
//   --keep             leave the game folder in place (its path is in the report)
//   --gui              the game as GUI.vt needs it: screen, mouse, clock, textures, 2D drawing,
//                      and the flush call run after each frame's sites
//   --screen WxH       screen size for --gui (default 1024x768)
//   --input F:L,DX,DY[,K+K...]  frame F's mouse (left button 0/1, deltas) and held keys
//   --png F=PATH       write frame F's flushed drawing to PATH as a picture
//   --camera           the game as Vantor.sp needs it (implies --gui): camera record, player's
//                      character, pad, camera routines; point 2 (the set-up) runs in frame 0
//                      only, unless an action asks for it again, and point 8 runs for another
//                      character, then for the player's
//   --act F:ACTION     an action of the scenario before frame F's sites (see camera_world.h)
// Paths inside the game folder use backslashes.
// One frame's input, as the game has it when the frame runs.
struct FrameInput {
  bool left = false;
  float delta_x = 0;
  float delta_y = 0;
  std::vector<int> keys;  // virtual keys held
};

struct Options {
  int version = 1;
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> folders;
  std::vector<std::string> junk;
  std::vector<std::string> asis;
  std::vector<std::pair<std::string, std::string>> plans;
  int frames = 1;
  int bench_frames = 0;
  bool probe_unreadable = false;
  bool keep = false;
  bool gui = false;
  int screen_width = 1024;
  int screen_height = 768;
  std::map<int, FrameInput> inputs;
  std::map<int, std::string> pngs;
  bool camera = false;
  std::map<int, std::vector<std::string>> actions;
  bool run_in_folder = false;  // set for the game process itself, started in the laid-out folder
};

// False with `error` on an unknown option or a malformed value.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

// The arguments of a command line as Windows programs split it (no quotes inside arguments).
std::vector<std::string> SplitCommandLine(const std::string& line);
std::string JoinCommandLine(const std::vector<std::string>& args);

}  // namespace gamesim
