#include "installer/platform/posix/posix_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "installer/platform/posix/posix_errors.h"
#include "installer/platform/posix/spawn.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

class FlockMutex : public NamedMutex {
 public:
  explicit FlockMutex(int fd) : fd_(fd) {}
  // The file stays: removing it would let a waiter lock an orphaned inode while a newcomer
  // locks a fresh file of the same name.
  ~FlockMutex() override { close(fd_); }

 private:
  int fd_;
};

std::string ReadSmallFile(const std::string& file) {
  std::string text;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
  close(fd);
  return text;
}

bool Matches(const std::vector<std::string>& names, const std::string& candidate) {
  if (candidate.empty()) return false;
  for (const std::string& name : names) {
    if (EqualsIgnoreCase(name, candidate)) return true;
  }
  return false;
}

}  // namespace

bool PosixProcesses::IsRunning(const std::vector<std::string>& names) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  bool found = false;
  while (!found) {
    dirent* entry = readdir(proc);
    if (entry == nullptr) break;
    if (std::isdigit(static_cast<unsigned char>(entry->d_name[0])) == 0) continue;
    const std::string base = std::string("/proc/") + entry->d_name;
    std::string comm = ReadSmallFile(base + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    const std::string cmdline = ReadSmallFile(base + "/cmdline");
    const std::string argv0 = cmdline.substr(0, cmdline.find('\0'));
    found = Matches(names, comm) || Matches(names, path::FileName(argv0));
  }
  closedir(proc);
  return found;
}

std::string PosixProcesses::MutexFile(const std::string& name) {
  std::string folder = "/tmp";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    struct stat st;
    if (stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) folder = runtime;
  }
  std::string safe;
  for (char c : name) {
    if (safe.size() >= 80) break;
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' ||
                       c == '.';
    safe += plain ? c : '_';
  }
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return folder + "/quillon-mutex-" + safe + "-" + hex;
}

ErrorCode PosixProcesses::AcquireMutex(const std::string& name,
                                       std::unique_ptr<NamedMutex>* mutex) {
  const std::string file = MutexFile(name);
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return posix::FromErrno(errno);
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? err::kAlreadyExists : posix::FromErrno(error);
  }
  *mutex = std::make_unique<FlockMutex>(fd);
  return err::kSuccess;
}

ErrorCode PosixProcesses::StartHidden(const std::string& program, const std::string& arguments) {
  return StartHiddenWithEnvironment(program, arguments, {});
}

ErrorCode PosixProcesses::StartHiddenWithEnvironment(
    const std::string& program, const std::string& arguments,
    const std::vector<std::pair<std::string, std::string>>& variables) {
  const posix::ResolvedPath p = files_->Resolve(program);
  if (p.error != err::kSuccess) return p.error;
  std::vector<std::string> argv{p.native};
  if (!arguments.empty()) argv.push_back(arguments);
  return posix::SpawnDetached(p.native, argv, variables);
}

}  // namespace quillon
