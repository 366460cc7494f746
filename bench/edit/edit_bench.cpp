// Memory and time of text edits: the text edit action on a 50 MB settings file with one line
// changed and on files of one 1 MB and one 50 MB line changed inside, and the settings action on
// a 50 MB settings file and on a single 50 MB settings line; each with the size of its undo (the
// old lines it keeps). Each case runs in a child process of its own so its peak memory is its
// own; the figures are printed, never asserted.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "installer/actions/replace_string_action.h"
#include "installer/actions/settings_action.h"
#include "installer/package/action_manager.h"
#include "installer/platform/env.h"
#include "installer/platform/text_services.h"

using namespace quillon;
namespace fs = std::filesystem;

namespace {

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs `work` on `file` in a child process and prints its time and peak memory; `work` answers
// a note for the line (the undo's size), or false when it failed.
void Measure(const char* name, const fs::path& file,
             const std::function<bool(const std::string& path, std::string* note)>& work) {
  const double size_mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const long base = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    std::string note;
    if (!work(file.string(), &note)) _exit(1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[256];
    const double peak_mb = static_cast<double>(PeakKiB() - base) / 1024;
    const int n = std::snprintf(line, sizeof line,
                                "%-32s file %6.1f MB  time %6.3f s  peak +%6.1f MB (%.2f x file)  "
                                "%s\n",
                                name, size_mb, seconds, peak_mb, peak_mb / size_mb, note.c_str());
    if (write(pipe_fds[1], line, static_cast<std::size_t>(n)) < 0) _exit(1);
    _exit(0);
  }
  close(pipe_fds[1]);
  char buffer[512];
  const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got > 0) {
    buffer[got] = '\0';
    std::fputs(buffer, stdout);
  } else {
    std::printf("%-28s failed\n", name);
  }
}

// The settings action replacing the values of `key` in the file, which it writes back.
void RunSettings(const char* name, const fs::path& file, const std::string& key) {
  Measure(name, file, [&key](const std::string& path, std::string* note) {
    TWMActionManager manager(DefaultEnv());
    TWMActionGTASettings action;
    action.wActionManager(&manager);
    if (!action.LoadFile(path)) return false;
    action.ReplaceStr(key, "1500.0 3100.0 2.5");
    *note = "file now " + std::to_string(fs::file_size(path)) + " bytes, undo " +
            std::to_string(action.UndoBytes()) + " bytes";
    return !manager.Failed();
  });
}

// The text edit action searching every line for `search` and replacing what it finds.
void RunReplace(const char* name, const fs::path& file, const std::string& search,
                std::uint32_t search_type, std::uint32_t replace_type, bool inserting = false,
                const std::string& replacement = "thread") {
  Measure(name, file, [&](const std::string& path, std::string* note) {
    TWMActionManager manager(DefaultEnv());
    TWMActionReplaseString action;
    action.wActionManager(&manager);
    if (!action.LoadFile(path)) return false;
    const ErrorCode e = action.FindString(search, replacement, search_type, replace_type, inserting);
    *note = "file now " + std::to_string(fs::file_size(path)) + " bytes, undo " +
            std::to_string(action.UndoBytes()) + " bytes";
    return e == err::kSuccess;
  });
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("quillon_edit_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  {
    std::ofstream out(dir / "handling.cfg", std::ios::binary);
    std::size_t written = 0;
    for (int i = 0; written < (50u << 20); ++i) {
      const std::string line = "CAR" + std::to_string(i) + "    1400.0 3000.0 2.0 0.0 0.1 -0.2 80 0.75 0.9 0.5\r\n";
      out << line;
      written += line.size();
    }
    out << "INFERNUS    1400.0 3000.0 2.0\r\n";
  }
  {
    std::ofstream out(dir / "one_line.txt", std::ios::binary);
    out << std::string(512 << 10, 'a') << "needle" << std::string(512 << 10, 'b');
  }
  {
    std::ofstream out(dir / "one_line_50mb.txt", std::ios::binary);
    out << std::string(25u << 20, 'a') << "needle" << std::string(25u << 20, 'b');
  }
  {
    std::ofstream out(dir / "one_line.cfg", std::ios::binary);
    out << "INFERNUS    ";
    for (std::size_t written = 0; written < (50u << 20); written += 7) out << "1400.0 ";
  }
  std::printf("text edit with its undo (each in its own process)\n");
  using Replace = TWMActionReplaseString;
  fs::copy_file(dir / "handling.cfg", dir / "handling2.cfg");
  RunReplace("text action, 50 MB, one line", dir / "handling.cfg",
             "INFERNUS    1400.0 3000.0 2.0", Replace::stEquals, Replace::rtReplase, true,
             "INFERNUS     1500.0 3100.0 2.5");
  RunReplace("text action, contains, 1 MB line", dir / "one_line.txt", "needle",
             Replace::stContains, Replace::rtAfter);
  fs::copy_file(dir / "one_line_50mb.txt", dir / "one_line_50mb_2.txt");
  RunReplace("text action, contains, 50 MB line", dir / "one_line_50mb.txt", "needle",
             Replace::stContains, Replace::rtBefore);
  RunReplace("text action, begins, 50 MB line", dir / "one_line_50mb_2.txt", "aaaa",
             Replace::stBegins, Replace::rtReplase);
  RunSettings("settings action, 50 MB", dir / "handling2.cfg", "INFERNUS");
  RunSettings("settings action, one 50 MB line", dir / "one_line.cfg", "INFERNUS");
  fs::remove_all(dir);
  return 0;
}
