#pragma once
#include "installer/platform/posix/posix_file_system.h"
#include "installer/platform/processes.h"

namespace quillon {

// Processes on Linux: names from /proc, named mutexes as flock'd files in $XDG_RUNTIME_DIR
// (else /tmp), programs started with posix_spawn.
class PosixProcesses : public Processes {
 public:
  explicit PosixProcesses(PosixFileSystem* files) : files_(files) {}
  // Compares with each process's /proc comm and the file name of its argv[0] (which may be a
  // Windows path under Wine).
  bool IsRunning(const std::vector<std::string>& names) override;
  // A second acquisition, in this process or another, gets err::kAlreadyExists while the
  // first is held.
  ErrorCode AcquireMutex(const std::string& name, std::unique_ptr<NamedMutex>* mutex) override;
  // Runs `program` (a Windows-style path, resolved like any file) with the whole tail as its
  // one argument, never through a shell; an empty tail passes no argument.
  ErrorCode StartHidden(const std::string& program, const std::string& arguments) override;
  ErrorCode StartHiddenWithEnvironment(
      const std::string& program, const std::string& arguments,
      const std::vector<std::pair<std::string, std::string>>& variables) override;

  // The lock file standing for mutex `name` (unsafe characters replaced, a hash of the name
  // appended so distinct names never share a file).
  static std::string MutexFile(const std::string& name);

 private:
  PosixFileSystem* files_;
};

}  // namespace quillon
