// Memory and time of a text edit with its undo: a 50 MB settings file with one line changed, and
// a file of one 1 MB line changed inside. Each case runs in a child process of its own so its
// peak memory is its own; the figures are printed, never asserted.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "installer/actions/text_document.h"
#include "installer/platform/posix/posix_file_system.h"
#include "installer/platform/text_services.h"

using namespace quillon;
namespace fs = std::filesystem;

namespace {

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Loads `file`, changes one line with `edit`, computes the undo and writes the file back.
template <typename Edit>
void Run(const char* name, const fs::path& file, Edit edit) {
  const double size_mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const long base = PeakKiB();
    const auto start = std::chrono::steady_clock::now();
    PosixFileSystem files;
    TextDocument doc;
    if (!doc.Load(files, file.string(), SystemCodePage())) _exit(1);
    edit(doc);
    std::vector<std::size_t> starts;
    const std::string edited = doc.Build(&starts);
    std::size_t undo = 0;
    for (const TextDocument::Hunk& h : doc.Hunks(edited, starts)) undo += h.written_size + h.before_size;
    if (doc.Write(files, file.string(), edited) != err::kSuccess) _exit(1);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[256];
    const double peak_mb = static_cast<double>(PeakKiB() - base) / 1024;
    const int n = std::snprintf(line, sizeof line,
                                "%-28s file %6.1f MB  time %6.3f s  peak +%6.1f MB (%.2f x file)  "
                                "undo %zu bytes\n",
                                name, size_mb, seconds, peak_mb, peak_mb / size_mb, undo);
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
  std::printf("text edit with its undo (each in its own process)\n");
  Run("settings, 50 MB, one line", dir / "handling.cfg", [](TextDocument& doc) {
    doc.Set(doc.Count() - 1, "INFERNUS     1500.0 3100.0 2.5");
  });
  Run("single line, 1 MB", dir / "one_line.txt", [](TextDocument& doc) {
    std::string line = doc.Line(0);
    line.replace(line.find("needle"), 6, "thread");
    doc.Set(0, line);
  });
  Run("single line, 50 MB", dir / "one_line_50mb.txt", [](TextDocument& doc) {
    std::string line = doc.Line(0);
    line.replace(line.find("needle"), 6, "thread");
    doc.Set(0, line);
  });
  fs::remove_all(dir);
  return 0;
}
