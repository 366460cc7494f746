#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gamesim {

// What happened in the simulated game, as the test will read it. One thread records at a time:
// sites run on the simulator's thread, plug-ins load on the thread that loads Hooks.

struct PluginLoad {
  std::string path;  // relative to the game folder where it lies inside it
  int game_version;
};

class Recorder {
 public:
  static Recorder& Get();

  void SetGameFolder(const std::string& folder) { game_folder_ = folder; }
  void SetPlan(const std::string& name, const std::string& plan) { plans_[name] = plan; }

  // Events go to `sink` until the next call; with null they go to the stray list (a callback
  // running while no site is being run would be a fault).
  void CaptureInto(std::vector<std::string>* sink) { sink_ = sink; }
  // While quiet, events are only counted, so that timing runs record without allocating.
  void SetQuiet(bool quiet) { quiet_ = quiet; }
  std::uint64_t quiet_events() const { return quiet_events_; }

  // Told of every stand-in routine's call (with its id) before it is recorded, so that a world
  // can look at the game's state at that moment.
  using RoutineObserver = void (*)(int id);
  void SetRoutineObserver(RoutineObserver observer) { observer_ = observer; }
  RoutineObserver observer() const { return observer_; }

  // True (and the event counted) while quiet; the caller then builds no text.
  bool CountIfQuiet();
  void Event(std::string text);
  void PluginLoaded(const char* module_path, int game_version);
  const char* PlanFor(const char* module_path) const;

  const std::vector<PluginLoad>& plugins() const { return plugins_; }
  const std::vector<std::string>& stray() const { return stray_; }

  // The path relative to the game folder when it lies inside it (compared ignoring case).
  std::string Relative(const std::string& path) const;

 private:
  std::string game_folder_;
  std::map<std::string, std::string> plans_;
  std::vector<std::string>* sink_ = nullptr;
  RoutineObserver observer_ = nullptr;
  bool quiet_ = false;
  std::uint64_t quiet_events_ = 0;
  std::vector<PluginLoad> plugins_;
  std::vector<std::string> stray_;
};

std::string Hex(std::uint32_t value);

}  // namespace gamesim

// Called by the stand-ins of the game's routines (see planting.cpp).
extern "C" void __cdecl gamesim_routine_called(std::int32_t point, std::uint32_t ecx);
