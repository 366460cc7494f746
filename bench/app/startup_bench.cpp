// Start-up of the installer's window for an installer carrying 256 MiB: from creating the main
// window (package opened, data blocks read, settings, pages built) until its first frame is
// drawn, natively with the same window logic and pages as the Windows program. The payload must
// not be read on the way: the bytes the process read during start-up are printed beside the
// package's size, with the window's memory (resident size added by start-up, peak).
// QUILLON_BENCH_MIB changes the payload size; QUILLON_BENCH_DIR the scratch folder.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/random_file.h"
#include "installer/app/main/pages_view.h"
#include "installer/app/main/tfrm_main.h"
#include "installer/package/package_writer.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/env.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/fake/fake_window_system.h"
#include "installer/ui/native/truetype_text.h"

namespace {

namespace fs = std::filesystem;
using namespace quillon;

constexpr int kFiles = 16;
constexpr int kRuns = 5;

// The platform's own services, but the running program is the installer.
class InstallerSystem : public System {
 public:
  InstallerSystem(System& real, std::string installer) : real_(real), installer_(std::move(installer)) {}
  std::string ModulePath() override { return installer_; }
  std::string GetEnvironment(const std::string& name) override { return real_.GetEnvironment(name); }
  std::uint64_t TickMilliseconds() override { return real_.TickMilliseconds(); }
  void Sleep(std::uint32_t ms) override { real_.Sleep(ms); }

 private:
  System& real_;
  std::string installer_;
};

// Bytes this process has read through system calls so far (/proc/self/io "rchar").
std::uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// Resident size now, in KiB.
long ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Sample {
  double seconds = 0;
  std::uint64_t read = 0;
  long resident_kib = 0;
};

}  // namespace

int main() {
  const char* mib_env = std::getenv("QUILLON_BENCH_MIB");
  const std::size_t mib = mib_env ? std::strtoul(mib_env, nullptr, 10) : 256;
  const char* dir_env = std::getenv("QUILLON_BENCH_DIR");
  const fs::path root = fs::path(dir_env ? dir_env : fs::temp_directory_path().string()) /
                        "quillon-startup-bench";
  fs::remove_all(root);
  fs::create_directories(root / "src");
  // The settings go to a registry of the bench's own.
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

  // The installer: a small PE stub, a description, a screenshot-free page and 256 MiB of files.
  Env& env = DefaultEnv();
  const std::vector<std::uint8_t> stub = testing::MakePeFixture().bytes;
  std::ofstream(root / "stub.exe", std::ios::binary)
      .write(reinterpret_cast<const char*>(stub.data()), static_cast<std::streamsize>(stub.size()));
  PackageContents contents;
  contents.mod.name = "Start-up bench";
  contents.mod.description = "A package whose payload the window must not read at start-up.";
  CopyAction copy;
  const std::size_t file_size = (mib << 20) / kFiles;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path source = root / "src" / std::to_string(i);
    quillon::bench::WriteRandomFile(source, file_size, 7 + i);
    copy.files.push_back({source.string(), "models\\part" + std::to_string(i) + ".img", ""});
  }
  contents.actions.push_back(copy);
  const std::string installer = (root / "BenchMod.exe").string();
  if (Status s = WriteInstallerFile(*env.files, (root / "stub.exe").string(), contents, installer);
      !s) {
    std::fprintf(stderr, "cannot write the installer: %s\n", s.message().c_str());
    return 1;
  }
  const std::uintmax_t installer_size = fs::file_size(installer);
  env.registry->WriteString(RegistryRoot::kCurrentUser, "Halvorn", "Language", "EN");

  std::unique_ptr<ui::TrueTypeText> text;
  skin::DefaultSkin skin;
  Status s = ui::TrueTypeText::Open(ui::TrueTypeText::DefaultFolder(), &text);
  if (s) s = skin::DefaultSkin::Load(&skin);
  if (!s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }

  InstallerSystem system(*env.system, installer);
  Env installer_env = env;
  installer_env.system = &system;
  std::vector<Sample> samples;
  for (int run = 0; run < kRuns; ++run) {
    ui::fake::FakeWindowSystem windows(text.get());
    const long resident_before = ResidentKib();
    const std::uint64_t read_before = BytesRead();
    const auto start = std::chrono::steady_clock::now();
    {
      PagesView* pages = nullptr;
      TfrmMain frm(installer_env, windows, [&](ui::Form& form) {
        auto view = std::make_unique<PagesView>(windows, form, skin);
        pages = view.get();
        return view;
      });
      pages->Connect(frm);
      frm.FormCreate({});
      if (frm.Terminated()) {
        std::fprintf(stderr, "the window refused to start\n");
        return 1;
      }
      frm.form().Show();
      const ui::Bitmap frame = frm.form().GetSurface().RenderAll();
      const auto shown = std::chrono::steady_clock::now();
      Sample sample;
      sample.seconds = std::chrono::duration<double>(shown - start).count();
      sample.read = BytesRead() - read_before;
      sample.resident_kib = ResidentKib() - resident_before;
      if (frame.width() == 0) return 1;
      samples.push_back(sample);
    }
  }
  // Later runs reuse what the first one freed: its resident growth is the window's memory.
  const Sample first = samples.front();
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.seconds < b.seconds; });
  const Sample& median = samples[samples.size() / 2];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("window start-up, installer of %.1f MiB: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
              installer_size / 1048576.0, median.seconds * 1000, samples.front().seconds * 1000,
              samples.back().seconds * 1000, kRuns);
  std::printf("read during start-up: %.1f KiB of the %.1f MiB file (%.4f%%)\n", median.read / 1024.0,
              installer_size / 1048576.0, 100.0 * median.read / installer_size);
  std::printf("first start-up: %.1f ms; window memory: %ld KiB resident added by it, process peak %ld MiB\n",
              first.seconds * 1000, first.resident_kib, (usage.ru_maxrss + 1023) / 1024);
  fs::remove_all(root);
  return median.read < installer_size / 100 ? 0 : 1;
}
