#include "gamesim/simulation.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gamesim/camera_layout.h"
#include "gamesim/camera_world.h"
#include "gamesim/game_folder.h"
#include "gamesim/game_layout.h"
#include "gamesim/game_space.h"
#include "gamesim/gui_layout.h"
#include "gamesim/gui_world.h"
#include "gamesim/planting.h"
#include "gamesim/recorder.h"
#include "gamesim/site_call.h"

namespace gamesim {
namespace {

using nlohmann::json;

// Hooks looks at the probe once a second; watching a little longer than that shows whether it
// patches before build 3's code is final.
constexpr DWORD kBuild3ObserveMs = 1100;
constexpr DWORD kBuild3PatchWaitMs = 5000;
constexpr DWORD kPollMs = 10;

struct LoadedAsi {
  std::string path;
  HMODULE module = nullptr;
  DWORD error = 0;
  std::uint32_t base = 0;
  std::uint32_t size = 0;
};

std::string GameFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\') + 1);
}

std::uint32_t ImageSize(HMODULE module) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  return nt->OptionalHeader.SizeOfImage;
}

std::vector<LoadedAsi> LoadAsis(const std::string& folder, const std::vector<std::string>& asis) {
  std::vector<LoadedAsi> loaded;
  Recorder::Get().CaptureInto(nullptr);
  for (const std::string& relative : asis) {
    LoadedAsi asi;
    asi.path = relative;
    asi.module = LoadLibraryA((folder + relative).c_str());
    if (asi.module == nullptr) {
      asi.error = GetLastError();
    } else {
      asi.base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(asi.module));
      asi.size = ImageSize(asi.module);
    }
    loaded.push_back(asi);
  }
  return loaded;
}

bool InsideAnAsi(const std::vector<LoadedAsi>& asis, std::uint32_t address) {
  for (const LoadedAsi& asi : asis) {
    if (asi.module != nullptr && address >= asi.base && address - asi.base < asi.size) return true;
  }
  return false;
}

std::vector<SiteBytes> ReadSites(const GameBuildLayout& layout) {
  std::vector<SiteBytes> bytes;
  for (const GameSite& site : layout.sites) bytes.push_back(ReadSite(site));
  return bytes;
}

bool SameBytes(const std::vector<SiteBytes>& a, const std::vector<SiteBytes>& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].bytes, b[i].bytes, kSiteInstructionSize) != 0) return false;
  }
  return true;
}

// Runs every site once, in the order of the layout, each with its object in ECX.
json RunFrame(const GameBuildLayout& layout) {
  json frame = json::array();
  for (const GameSite& site : layout.sites) {
    std::vector<std::string> events;
    Recorder::Get().CaptureInto(&events);
    SiteCall call{SiteEntry(site), ObjectFor(site.point)};
    CallSite(call);
    Recorder::Get().CaptureInto(nullptr);
    frame.push_back({{"point", site.point},
                     {"events", events},
                     {"eax", Hex(call.eax)},
                     {"kept_registers", call.KeptRegisters()}});
  }
  return frame;
}

// A frame of the camera's game: each site once with its object, except point 2 (the set-up,
// run only when `setup`) and point 8, run for another character and then for the player's.
// Before each site the camera's view is marked, so that each entry says whether the site
// wrote it (and, for points 4 and 5, whether that happened before the game's camera routine).
json RunCameraFrame(const GameBuildLayout& layout, bool setup) {
  CameraWorld& camera = CameraWorld::Get();
  json frame = json::array();
  auto run = [&](const GameSite& site, std::uint32_t object, const char* whose) {
    std::vector<std::string> events;
    camera.MarkCamera();
    camera.ForgetRoutineWrite();
    Recorder::Get().CaptureInto(&events);
    SiteCall call{SiteEntry(site), object};
    CallSite(call);
    Recorder::Get().CaptureInto(nullptr);
    json entry = {{"point", site.point},
                  {"events", events},
                  {"eax", Hex(call.eax)},
                  {"kept_registers", call.KeptRegisters()},
                  {"camera_written", camera.TakeWrites()}};
    if (site.point == 4) {
      entry["camera_written_before_routine"] = camera.WrittenBeforeCameraRoutine();
    }
    if (whose != nullptr) entry["object"] = whose;
    frame.push_back(entry);
  };
  for (const GameSite& site : layout.sites) {
    if (site.point == 2 && !setup) continue;
    if (site.point == 8) {
      run(site, camera.OtherPedAddress(), "other");
      run(site, camera.PlayerAddress(), "player");
    } else {
      run(site, ObjectFor(site.point), nullptr);
    }
  }
  return frame;
}

std::string FileHex(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "missing";
  std::string text;
  char byte;
  while (file.get(byte)) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X", static_cast<unsigned char>(byte));
    text += part;
  }
  return text;
}

// Vantor.sp polls ten times a second; its detour is written on its own thread.
bool WaitForCameraDetour() {
  for (DWORD waited = 0; waited <= kBuild3PatchWaitMs; waited += kPollMs) {
    if (CameraWorld::Get().DetourPatched()) return true;
    Sleep(kPollMs);
  }
  return false;
}

// Waits for build 3's patches: the jump of point 8 is written last, opcode first.
bool WaitForJumpPatch(const GameBuildLayout& layout) {
  const GameSite& jump = layout.sites[kGameSiteCount - 1];
  for (DWORD waited = 0; waited <= kBuild3PatchWaitMs; waited += kPollMs) {
    const SiteBytes bytes = ReadSite(jump);
    if (bytes.bytes[0] == 0xE9 && SiteTarget(jump, bytes) != jump.routine) return true;
    Sleep(kPollMs);
  }
  return false;
}

// GUI.vt polls ten times a second; its flush call is patched on its own thread.
bool WaitForFlushPatch() {
  for (DWORD waited = 0; waited <= kBuild3PatchWaitMs; waited += kPollMs) {
    if (GuiWorld::Get().FlushPatched()) return true;
    Sleep(kPollMs);
  }
  return false;
}

json Build3Wait(const GameBuildLayout& layout, const std::vector<SiteBytes>& planted, bool gui,
               bool camera) {
  json result;
  result["frame_before_final"] = RunFrame(layout);
  if (gui) result["gui_frame_before_final"] = GuiWorld::Get().RunFlush();
  Sleep(kBuild3ObserveMs);
  result["unchanged_before_final"] = SameBytes(planted, ReadSites(layout));
  if (gui) result["gui_flush_unchanged_before_final"] = !GuiWorld::Get().FlushPatched();
  if (camera) result["camera_detour_unchanged_before_final"] = !CameraWorld::Get().DetourPatched();
  WriteProbe(kBuild3FinalProbe);
  result["patched_after_final"] = WaitForJumpPatch(layout);
  if (gui) result["gui_flush_patched_after_final"] = WaitForFlushPatch();
  if (camera) result["camera_detour_patched_after_final"] = WaitForCameraDetour();
  return result;
}

struct HeapUse {
  std::uint64_t blocks = 0;
  std::uint64_t bytes = 0;
};

HeapUse MeasureHeaps() {
  HeapUse use;
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  for (DWORD i = 0; i < count && i < 256; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
        ++use.blocks;
        use.bytes += entry.cbData;
      }
    }
    HeapUnlock(heaps[i]);
  }
  return use;
}

// With `camera`, point 2 (the set-up) is left out and point 8 runs on the player's character,
// as in the frames of a camera run. With `flush_seconds`, the flush is also timed by itself.
double SecondsFor(const GameBuildLayout& layout, int frames, bool through_sites, bool gui,
                  bool camera, double* flush_seconds = nullptr) {
  LARGE_INTEGER frequency, start, end, flush_start, flush_end;
  QueryPerformanceFrequency(&frequency);
  SiteCall calls[kGameSiteCount];
  int count = 0;
  for (int i = 0; i < kGameSiteCount; ++i) {
    const GameSite& site = layout.sites[i];
    if (camera && site.point == 2) continue;
    const std::uint32_t object =
        camera && site.point == 8 ? CameraWorld::Get().PlayerAddress() : ObjectFor(site.point);
    calls[count++] = SiteCall{through_sites ? SiteEntry(site) : site.routine, object};
  }
  LONGLONG flush_ticks = 0;
  QueryPerformanceCounter(&start);
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < count; ++i) CallSite(calls[i]);
    if (!gui) continue;
    if (flush_seconds == nullptr) {
      GuiWorld::Get().RunFlushQuietly();
      continue;
    }
    QueryPerformanceCounter(&flush_start);
    GuiWorld::Get().RunFlushQuietly();
    QueryPerformanceCounter(&flush_end);
    flush_ticks += flush_end.QuadPart - flush_start.QuadPart;
  }
  QueryPerformanceCounter(&end);
  if (flush_seconds != nullptr) {
    *flush_seconds = static_cast<double>(flush_ticks) / frequency.QuadPart;
  }
  return static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// Times frames through the sites against frames calling the game's routines directly; the
// difference is what the dispatchers and their callbacks cost. With the toolkit, the frame is
// also timed in its two parts (the sites, where it processes and queues; the flush, where it
// draws through the game's renderer), with what it asked of the simulated game per frame.
json Bench(const GameBuildLayout& layout, int frames, bool gui, bool camera) {
  Recorder& recorder = Recorder::Get();
  GuiWorld& world = GuiWorld::Get();
  recorder.SetQuiet(true);
  if (gui) world.SetQuiet(true);
  // At most `frames`, and as many as take about two seconds: the emulated test machine runs a
  // frame a hundred times slower than a real one and must stay within its bound.
  const double warm = SecondsFor(layout, 100, true, gui, camera);
  if (warm > 0) frames = std::max(100, std::min(frames, static_cast<int>(2.0 / (warm / 100))));
  const std::uint64_t events_before = recorder.quiet_events();
  const std::uint64_t primitives_before = world.recorder().primitives();
  const std::uint64_t states_before = world.recorder().state_changes();
  const std::uint64_t lookups_before = world.texture_lookups();
  const HeapUse before = MeasureHeaps();
  const double patched = SecondsFor(layout, frames, true, gui, camera);
  const HeapUse after = MeasureHeaps();
  const std::uint64_t events = recorder.quiet_events() - events_before;
  const std::uint64_t primitives = world.recorder().primitives() - primitives_before;
  const std::uint64_t states = world.recorder().state_changes() - states_before;
  const std::uint64_t lookups = world.texture_lookups() - lookups_before;
  const double direct = SecondsFor(layout, frames, false, false, camera);
  // The flush timed by itself within whole frames, on a quarter of the frames so the emulated
  // test machine stays within its bound.
  const int part_frames = std::max(1, frames / 4);
  double flush_only = 0;
  if (gui) SecondsFor(layout, part_frames, true, true, camera, &flush_only);
  recorder.SetQuiet(false);
  if (gui) world.SetQuiet(false);
  const int sites_per_frame = camera ? kGameSiteCount - 1 : kGameSiteCount;
  const double calls = static_cast<double>(frames) * sites_per_frame;
  return {{"frames", frames},
          {"site_calls_per_frame", sites_per_frame},
          {"ns_per_site_call", patched * 1e9 / calls},
          {"ns_per_direct_routine_call", direct * 1e9 / calls},
          {"ns_dispatch_overhead_per_site_call", (patched - direct) * 1e9 / calls},
          {"routine_calls_seen", events},
          {"primitives_drawn", primitives},
          {"render_states_set", states},
          {"texture_lookups", lookups},
          {"us_per_frame_with_flush", patched * 1e6 / frames},
          {"us_per_frame_flush", flush_only * 1e6 / part_frames},
          {"us_per_frame_direct", direct * 1e6 / frames},
          {"heap_blocks_before", before.blocks},
          {"heap_blocks_after", after.blocks},
          {"heap_bytes_before", before.bytes},
          {"heap_bytes_after", after.bytes}};
}

json Simulate(const Options& options, void* space_begin, void* space_end) {
  json report;
  const std::string folder = GameFolder();
  report["game_folder"] = folder;
  report["version"] = options.version;
  if (!CoversGameSpace(space_begin, space_end)) {
    report["error"] = "the launcher's image does not cover the game's address range";
    return report;
  }
  // Build 0 is an executable none of the builds: build 1's code with another probe value.
  const GameBuildLayout& layout = *FindLayout(options.version == 0 ? 1 : options.version);
  std::string error;
  if (!Protect(kGameSpaceBegin, kGameSpaceEnd - kGameSpaceBegin, PAGE_EXECUTE_READWRITE) ||
      !PlantSites(layout, &error)) {
    report["error"] = error.empty() ? "cannot make the game range writable" : error;
    return report;
  }
  GuiWorld& gui = GuiWorld::Get();
  if (options.gui) {
    gui.Plant(FindGuiLayout(layout.version), options.screen_width, options.screen_height, &error);
  }
  CameraWorld& camera = CameraWorld::Get();
  json camera_report;
  if (options.camera) {
    camera.Plant(FindCameraLayout(layout.version));
    gui.SetBrief(true);
    camera_report["player"] = Hex(camera.PlayerAddress());
    camera_report["other"] = Hex(camera.OtherPedAddress());
    Recorder::Get().SetRoutineObserver([](int id) { CameraWorld::Get().RoutineRan(id); });
  }
  WriteProbe(options.version == 0 ? kUnknownBuildProbe : layout.probe);
  // The game's code is read-only: a DLL that writes it without changing that faults.
  Protect(kGameSpaceBegin, kGameSpaceEnd - kGameSpaceBegin, PAGE_EXECUTE_READ);
  if (options.gui) gui.OpenData();
  if (options.camera) {
    camera.OpenData();
    camera_report["code_before"] = camera.CodeState();
  }
  const std::vector<SiteBytes> planted = ReadSites(layout);
  json gui_report;
  if (options.gui) {
    gui_report["flush_call_before"] = gui.FlushCallBytes();
    gui_report["mouse_call_before"] = gui.MouseCallBytes();
  }

  Recorder& recorder = Recorder::Get();
  recorder.SetGameFolder(folder);
  for (const auto& [name, plan] : options.plans) recorder.SetPlan(name, plan);
  const std::uint32_t probe_page = kProbeAddress & ~0xFFFu;
  if (options.probe_unreadable) Protect(probe_page, 0x1000, PAGE_NOACCESS);
  const std::vector<LoadedAsi> asis = LoadAsis(folder, options.asis);
  if (options.probe_unreadable) Protect(probe_page, 0x1000, PAGE_EXECUTE_READ);

  json loaded = json::array();
  int game_version = -1;
  for (const LoadedAsi& asi : asis) {
    loaded.push_back({{"path", asi.path}, {"loaded", asi.module != nullptr}, {"error", asi.error}});
    if (asi.module == nullptr || game_version >= 0) continue;
    using GetGameVersionFn = int (*)();
    const auto get = reinterpret_cast<GetGameVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(asi.module, "_Z14GetGameVersionv")));
    if (get != nullptr) game_version = get();
  }
  report["asi"] = loaded;
  report["game_version"] = game_version;
  json plugins = json::array();
  for (const PluginLoad& plugin : recorder.plugins()) {
    plugins.push_back({{"path", plugin.path}, {"game_version", plugin.game_version}});
  }
  report["plugins"] = plugins;

  if (options.camera) {
    camera_report["code_after_load"] = camera.CodeState();
    camera_report["cfg_after_load"] = FileHex(folder + "Vantor.cfg");
  }
  if (options.version == 3) {
    report["build3"] = Build3Wait(layout, planted, options.gui, options.camera);
  }
  if (options.camera) {
    camera_report["code_after_start"] = camera.CodeState();
    camera_report["detour_check"] = camera.DetourCheck();
  }
  if (options.gui) {
    gui_report["flush_call_after"] = gui.FlushCallBytes();
    gui_report["flush_patched"] = gui.FlushPatched();
  }

  const std::vector<SiteBytes> patched = ReadSites(layout);
  json sites = json::array();
  for (int i = 0; i < kGameSiteCount; ++i) {
    const GameSite& site = layout.sites[i];
    const std::uint32_t target = SiteTarget(site, patched[i]);
    sites.push_back({{"point", site.point},
                     {"spot", Hex(site.spot)},
                     {"instruction", Hex(SiteEntry(site))},
                     {"before", HexBytes(planted[i])},
                     {"after", HexBytes(patched[i])},
                     {"target", Hex(target)},
                     {"target_in_asi", InsideAnAsi(asis, target)},
                     {"routine", Hex(site.routine)},
                     {"object", Hex(ObjectFor(site.point))},
                     {"routine_result", Hex(RoutineResult(site.point))},
                     {"protection", ProtectionAt(site.spot)}});
  }
  report["sites"] = sites;

  json frames = json::array();
  json gui_frames = json::array();
  json camera_frames = json::array();
  json bad_actions = json::array();
  for (int f = 0; f < options.frames; ++f) {
    if (options.gui) {
      const auto input = options.inputs.find(f);
      gui.ApplyInput(input != options.inputs.end() ? input->second : FrameInput{});
    }
    if (options.camera) {
      const auto actions = options.actions.find(f);
      if (actions != options.actions.end()) {
        for (const std::string& action : actions->second) {
          if (!camera.Act(action)) bad_actions.push_back(std::to_string(f) + ":" + action);
        }
      }
      camera.BeginFrame();
      frames.push_back(RunCameraFrame(layout, f == 0 || camera.setup_requested()));
      camera.ClearSetupRequest();
      camera_frames.push_back(camera.FrameState());
    } else {
      frames.push_back(RunFrame(layout));
    }
    if (!options.gui) continue;
    gui_frames.push_back(gui.RunFlush());
    const auto png = options.pngs.find(f);
    if (png != options.pngs.end()) gui_frames.back()["png_written"] = gui.WriteLastFramePng(png->second);
  }
  report["frames"] = frames;
  if (options.gui) {
    gui_report["frames"] = gui_frames;
    gui_report["texture_slots"] = gui.SlotNames();
    report["gui"] = gui_report;
  }
  if (options.camera) {
    camera_report["frames"] = camera_frames;
    camera_report["bad_actions"] = bad_actions;
    camera_report["code_at_end"] = camera.CodeState();
    camera_report["cfg_at_end"] = FileHex(folder + "Vantor.cfg");
    report["camera"] = camera_report;
  }
  if (options.bench_frames > 0) {
    report["bench"] = Bench(layout, options.bench_frames, options.gui, options.camera);
  }
  report["stray_events"] = recorder.stray();
  return report;
}

}  // namespace

int RunGame(const Options& options, void* space_begin, void* space_end) {
  const json report = Simulate(options, space_begin, space_end);
  std::ofstream file(GameFolder() + kReportName, std::ios::binary);
  file << report.dump(1) << "\n";
  return file.good() ? 0 : 1;
}

}  // namespace gamesim
