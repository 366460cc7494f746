#include "gamesim/recorder.h"

#include <cstdio>
#include <cstring>

#include "gamesim/gamesim_api.h"

namespace gamesim {
namespace {

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         _strnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

Recorder& Recorder::Get() {
  static Recorder recorder;
  return recorder;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

bool Recorder::CountIfQuiet() {
  if (quiet_) ++quiet_events_;
  return quiet_;
}

void Recorder::Event(std::string text) { (sink_ ? *sink_ : stray_).push_back(std::move(text)); }

void Recorder::PluginLoaded(const char* module_path, int game_version) {
  plugins_.push_back({Relative(module_path), game_version});
}

const char* Recorder::PlanFor(const char* module_path) const {
  const auto plan = plans_.find(BaseName(module_path));
  return plan == plans_.end() ? "" : plan->second.c_str();
}

std::string Recorder::Relative(const std::string& path) const {
  if (!game_folder_.empty() && StartsWithIgnoringCase(path, game_folder_)) {
    return path.substr(game_folder_.size());
  }
  return path;
}

}  // namespace gamesim

using gamesim::Recorder;

extern "C" void __cdecl gamesim_routine_called(std::int32_t point, std::uint32_t ecx) {
  Recorder& recorder = Recorder::Get();
  if (recorder.observer() != nullptr) recorder.observer()(point);
  if (recorder.CountIfQuiet()) return;
  recorder.Event("routine " + std::to_string(point) + " ecx=" + gamesim::Hex(ecx));
}

void SimPluginLoaded(const char* module_path, int game_version) {
  Recorder::Get().PluginLoaded(module_path, game_version);
}

const char* SimPluginPlan(const char* module_path) { return Recorder::Get().PlanFor(module_path); }

void SimRecord(const char* label) {
  if (Recorder::Get().CountIfQuiet()) return;
  Recorder::Get().Event(std::string("cb ") + label);
}

void SimRecordObject(const char* label, void* object) {
  if (Recorder::Get().CountIfQuiet()) return;
  Recorder::Get().Event(std::string("cb ") + label + " obj=" +
                        gamesim::Hex(static_cast<std::uint32_t>(
                            reinterpret_cast<std::uintptr_t>(object))));
}
