// Automatic install and manual extraction of a 256 MiB package (16 files, half of them
// replacing files of the game folder) by `quillon install`, against the same bytes moved by
// one cp process (every file) and one cat process (the replaced originals, which the install
// saves into its uninstaller) in the same run; and against those plus one read of the installer
// and of the saved originals, the reads the install's checksum checks cannot avoid. Prints wall
// and processor times, their ratios and quillon's peak memory.
// QUILLON_BENCH_MIB changes the package size, QUILLON_BENCH_DIR the scratch folder and
// QUILLON_BENCH_RUNS the number of runs (best of 3 by default).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/random_file.h"
#include "installer/package/package_writer.h"
#include "installer/package/testing/pe_fixture.h"
#include "installer/platform/env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 16;

struct Measure {
  double seconds = 0;
  double cpu_seconds = 0;  // user + system: steadier than wall time on a shared machine
  long peak_kib = 0;
};

// The scratch folder holds over a gigabyte: a run that stops early must not leave it behind
// (a full disk makes the next runs fail too).
fs::path scratch_folder;

[[noreturn]] void Fail() {
  std::error_code ignored;
  if (!scratch_folder.empty()) fs::remove_all(scratch_folder, ignored);
  std::exit(1);
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Runs argv with stdout and stderr thrown away; wall time and the child's peak resident size.
Measure Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    Fail();
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", args[0].c_str(), status);
    Fail();
  }
  return {std::chrono::duration<double>(end - start).count(),
          Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss};
}

std::string FileName(int i) { return "part" + std::to_string(i) + ".img"; }
std::string Name(int i) { return "models\\" + FileName(i); }
std::string NativeName(int i) { return "models/" + FileName(i); }
std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct Bench {
  fs::path root, src, game, out;
  std::string installer;
  std::size_t file_size = 0;

  // The game folder as it is before each install: half of the package's files exist already.
  void ResetGame() {
    fs::remove_all(game);
    fs::create_directories(game / "models");
    std::ofstream(game / "gta_sa.exe") << "game";
    for (int i = 0; i < kFiles; i += 2) {
      quillon::bench::WriteRandomFile(game / NativeName(i), file_size, 1000 + i);
    }
  }

  Measure Quillon(bool manual) {
    std::vector<std::string> args = {QUILLON_BIN, "install", installer, "--game",
                                     manual ? out.string() : game.string()};
    if (manual) args.push_back("--manual");
    return Spawn(args);
  }

  // One cp of every source file into `folder` (the sources carry the target names).
  std::string CpAll(const fs::path& folder) const {
    std::string command = "cp";
    for (int i = 0; i < kFiles; ++i) command += " " + Quoted(src / FileName(i));
    return command + " " + Quoted(folder);
  }

  // What the install moves: the originals into one file (the uninstaller keeps them), then the
  // package's files over the game folder. One cat process, one cp process.
  // With `verify`, also one read of the installer before and of the backup after, as the install
  // checks the checksums of the package it runs and of the uninstaller it writes.
  Measure CpAndCat(bool verify) {
    std::string script = "cat";
    for (int i = 0; i < kFiles; i += 2) script += " " + Quoted(game / NativeName(i));
    script += " > " + Quoted(game / "backup.bin") + " && " + CpAll(game / "models");
    if (verify) {
      script = "cat " + Quoted(installer) + " > /dev/null && " + script + " && cat " +
               Quoted(game / "backup.bin") + " > /dev/null";
    }
    return Spawn({"/bin/sh", "-c", script});
  }

  Measure Cp() {
    fs::create_directories(out / "cp");
    return Spawn({"/bin/sh", "-c", CpAll(out / "cp")});
  }
};

// The best of several runs: the least wall and processor time, the largest peak.
void KeepBest(Measure* best, const Measure& m) {
  best->seconds = std::min(best->seconds, m.seconds);
  best->cpu_seconds = std::min(best->cpu_seconds, m.cpu_seconds);
  best->peak_kib = std::max(best->peak_kib, m.peak_kib);
}

void Report(const char* what, std::size_t mib, const Measure& q, const Measure& base,
            const char* base_name) {
  std::printf("%s %zu MiB: quillon %.3f s, %s %.3f s, ratio %.2f; cpu %.3f s against %.3f s, "
              "ratio %.2f; peak %ld MiB\n",
              what, mib, q.seconds, base_name, base.seconds, q.seconds / base.seconds,
              q.cpu_seconds, base.cpu_seconds, q.cpu_seconds / base.cpu_seconds,
              (q.peak_kib + 1023) / 1024);
  std::fflush(stdout);
}

}  // namespace

int main() {
  const char* mib_env = std::getenv("QUILLON_BENCH_MIB");
  const std::size_t mib = mib_env ? std::strtoul(mib_env, nullptr, 10) : 256;
  const char* dir_env = std::getenv("QUILLON_BENCH_DIR");
  Bench b;
  b.root = fs::path(dir_env ? dir_env : fs::temp_directory_path().string()) /
           ("quillon-copy-bench-" + std::to_string(getpid()));
  b.src = b.root / "src";
  b.game = b.root / "Game";
  b.out = b.root / "Out";
  b.file_size = mib * (1 << 20) / kFiles;
  scratch_folder = b.root;
  fs::create_directories(b.src);
  // Each install records itself in the registry: a file of the benchmark's own, so the runs
  // neither fill the user's registry nor slow down as it grows.
  setenv("QUILLON_REGISTRY_FILE", (b.root / "registry").c_str(), 1);

  quillon::PackageContents contents;
  contents.mod.name = "Benchmark";
  quillon::CopyAction copy;
  for (int i = 0; i < kFiles; ++i) {
    quillon::bench::WriteRandomFile(b.src / FileName(i), b.file_size, 1 + i);
    copy.files.push_back({(b.src / FileName(i)).string(), Name(i), ""});
  }
  contents.actions.push_back(copy);
  const auto pe = quillon::testing::MakePeFixture().bytes;
  const fs::path stub = b.root / "stub.exe";
  std::ofstream(stub, std::ios::binary)
      .write(reinterpret_cast<const char*>(pe.data()), static_cast<std::streamsize>(pe.size()));
  b.installer = (b.root / "Benchmark.exe").string();
  quillon::FileSystem& files = *quillon::DefaultEnv().files;
  if (quillon::Status s = quillon::WriteInstallerFile(files, stub.string(), contents, b.installer); !s) {
    std::fprintf(stderr, "cannot write the installer: %s\n", s.message().c_str());
    Fail();
  }

  const char* runs_env = std::getenv("QUILLON_BENCH_RUNS");
  const int runs = runs_env ? std::max(1, std::atoi(runs_env)) : 3;
  Measure q{1e9, 1e9, 0}, base{1e9, 1e9, 0}, verified{1e9, 1e9, 0};
  for (int run = 0; run < runs; ++run) {
    b.ResetGame();
    KeepBest(&q, b.Quillon(false));
    b.ResetGame();
    KeepBest(&base, b.CpAndCat(false));
    b.ResetGame();
    KeepBest(&verified, b.CpAndCat(true));
  }
  Report("install", mib, q, base, "cp+cat");
  Report("install", mib, q, verified, "cp+cat+checksum reads");

  q = base = {1e9, 1e9, 0};
  for (int run = 0; run < runs; ++run) {
    fs::remove_all(b.out);
    fs::create_directories(b.out);
    KeepBest(&q, b.Quillon(true));
    fs::remove_all(b.out);
    KeepBest(&base, b.Cp());
  }
  Report("manual", mib, q, base, "cp");
  fs::remove_all(b.root);
  return 0;
}
