#include "gamesim/client/sim_client.h"

#include <windows.h>

#include <cstdio>

namespace ingame {
namespace {

constexpr DWORD kRunTimeoutMs = 200000;

std::string Quote(const std::string& arg) { return '"' + arg + '"'; }

nlohmann::json Failure(const std::string& error, const std::string& output) {
  return {{"error", error}, {"output", output}};
}

}  // namespace

std::string IngameFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  return folder.substr(0, folder.rfind('\\') + 1);
}

GameRun::GameRun(int version) : args_{"--version", std::to_string(version)} {}

GameRun& GameRun::File(const std::string& dest, const std::string& built_name) {
  args_.insert(args_.end(), {"--file", dest + "=" + IngameFolder() + built_name});
  return *this;
}

GameRun& GameRun::Hooks(const std::string& dest) { return HooksFile(dest).LoadAsi(dest); }

GameRun& GameRun::HooksFile(const std::string& dest) { return File(dest, "Hooks.asi"); }

GameRun& GameRun::LoadAsi(const std::string& dest) {
  args_.insert(args_.end(), {"--asi", dest});
  return *this;
}

GameRun& GameRun::Plugin(const std::string& dest, const std::string& plan) {
  return PluginFile(dest, "sim_plugin.dll", plan);
}

GameRun& GameRun::PluginFile(const std::string& dest, const std::string& built_name,
                             const std::string& plan) {
  File(dest, built_name);
  const std::string name = dest.substr(dest.rfind('\\') + 1);
  if (!plan.empty()) args_.insert(args_.end(), {"--plan", name + "=" + plan});
  return *this;
}

GameRun& GameRun::Junk(const std::string& dest) {
  args_.insert(args_.end(), {"--junk", dest});
  return *this;
}

GameRun& GameRun::Folder(const std::string& dest) {
  args_.insert(args_.end(), {"--folder", dest});
  return *this;
}

GameRun& GameRun::Frames(int frames) {
  args_.insert(args_.end(), {"--frames", std::to_string(frames)});
  return *this;
}

GameRun& GameRun::ProbeUnreadable() {
  args_.push_back("--probe-unreadable");
  return *this;
}

GameRun& GameRun::Bench(int frames) {
  args_.insert(args_.end(), {"--bench", std::to_string(frames)});
  return *this;
}

GameRun& GameRun::FileFrom(const std::string& dest, const std::string& path) {
  args_.insert(args_.end(), {"--file", dest + "=" + path});
  return *this;
}

GameRun& GameRun::GuiPlugin(const std::string& dest, const std::string& plan) {
  return PluginFile(dest, "gui_sim_plugin.dll", plan);
}

GameRun& GameRun::Gui() {
  args_.push_back("--gui");
  return *this;
}

GameRun& GameRun::Input(int frame, bool left, float dx, float dy, const std::vector<int>& keys) {
  char text[128];
  std::snprintf(text, sizeof text, "%d:%d,%g,%g", frame, left ? 1 : 0, dx, dy);
  std::string input = text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    input += i == 0 ? ',' : '+';
    input += std::to_string(keys[i]);
  }
  args_.insert(args_.end(), {"--input", input});
  return *this;
}

GameRun& GameRun::Camera() {
  args_.push_back("--camera");
  return *this;
}

GameRun& GameRun::Act(int frame, const std::string& action) {
  args_.insert(args_.end(), {"--act", std::to_string(frame) + ":" + action});
  return *this;
}

GameRun& GameRun::Png(int frame, const std::string& path) {
  args_.insert(args_.end(), {"--png", std::to_string(frame) + "=" + path});
  return *this;
}

nlohmann::json GameRun::Run() const {
  std::string line = Quote(IngameFolder() + "launcher.exe");
  for (const std::string& arg : args_) line += ' ' + Quote(arg);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return Failure("no pipe", "");
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      IngameFolder().c_str(), &startup, &process);
  CloseHandle(write);
  if (!started) {
    CloseHandle(read);
    return Failure("cannot start the launcher", "");
  }
  CloseHandle(process.hThread);

  // Reads while the launcher runs, so a full pipe never stalls it; gives up at the bound.
  std::string output;
  const ULONGLONG deadline = GetTickCount64() + kRunTimeoutMs;
  bool ended = false;
  for (;;) {
    DWORD available = 0;
    while (PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      char buffer[4096];
      DWORD got = 0;
      if (!ReadFile(read, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
      output.append(buffer, got);
    }
    if (ended) break;
    ended = WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0;
    if (!ended && GetTickCount64() > deadline) {
      TerminateProcess(process.hProcess, 124);
      break;
    }
  }
  CloseHandle(read);
  CloseHandle(process.hProcess);
  if (!ended) return Failure("the launcher did not end in time", output);
  nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
  if (report.is_discarded() || !report.is_object()) return Failure("no report", output);
  return report;
}

const nlohmann::json& SiteCallOf(const nlohmann::json& frame, int point) {
  for (const nlohmann::json& call : frame) {
    if (call["point"] == point) return call;
  }
  static const nlohmann::json none = nlohmann::json::object();
  return none;
}

std::vector<std::string> Events(const nlohmann::json& frame, int point) {
  const nlohmann::json& call = SiteCallOf(frame, point);
  return call.contains("events") ? call["events"].get<std::vector<std::string>>()
                                 : std::vector<std::string>{};
}

}  // namespace ingame
