#pragma once
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ingame {

// The folder that holds the simulator, the in-game DLLs and this program.
std::string IngameFolder();

// A run of the simulated game, built up and then started through the launcher.
class GameRun {
 public:
  explicit GameRun(int version);

  // Copies a built file from the in-game folder into the game folder as `dest`.
  GameRun& File(const std::string& dest, const std::string& built_name);
  // Hooks.asi at `dest`, loaded as the ASI loader would.
  GameRun& Hooks(const std::string& dest = "Hooks.asi");
  // Places Hooks.asi without loading it.
  GameRun& HooksFile(const std::string& dest);
  GameRun& LoadAsi(const std::string& dest);
  // The test plug-in at `dest` with its registrations.
  GameRun& Plugin(const std::string& dest, const std::string& plan = "");
  GameRun& Junk(const std::string& dest);
  GameRun& Folder(const std::string& dest);
  GameRun& Frames(int frames);
  GameRun& ProbeUnreadable();
  GameRun& Bench(int frames);
  // A file from anywhere (a Windows path) copied into the game folder as `dest`.
  GameRun& FileFrom(const std::string& dest, const std::string& path);
  // The toolkit's test plug-in at `dest` with its plan (see gamesim/gui_test_plugin.cpp).
  GameRun& GuiPlugin(const std::string& dest, const std::string& plan = "");
  // The game as GUI.vt needs it, and each frame's input.
  GameRun& Gui();
  GameRun& Input(int frame, bool left, float dx, float dy, const std::vector<int>& keys = {});
  GameRun& Png(int frame, const std::string& path);
  // The game as Vantor.sp needs it (with the GUI's), and a scenario's actions before a frame
  // (see gamesim/camera_world.h).
  GameRun& Camera();
  GameRun& Act(int frame, const std::string& action);

  // Runs the launcher (never longer than a bound) and returns its report; a report with
  // "error" when the run failed.
  nlohmann::json Run() const;

 private:
  // A built plug-in copied in as `dest`, with the registrations `plan` gives it.
  GameRun& PluginFile(const std::string& dest, const std::string& built_name,
                      const std::string& plan);
  std::vector<std::string> args_;
};

// The events of one point's site in a frame.
std::vector<std::string> Events(const nlohmann::json& frame, int point);
const nlohmann::json& SiteCallOf(const nlohmann::json& frame, int point);

}  // namespace ingame
