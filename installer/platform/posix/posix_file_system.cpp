/*
 * Maps the FileSystem interface onto POSIX calls. Each method first turns its Windows-style path
 * into a native one through Resolve, which reads current_directory_ under mutex_, and returns any
 * resolution error unchanged. System failures become Windows codes through FromErrno or
 * FromErrnoAt. Read-only is the owner's write bit, checked by Open and DeleteFile before the
 * system call. Renames to a different name go through RenameNoReplace, so an existing file there
 * is not replaced.
 */
#include "installer/platform/posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "installer/platform/posix/posix_errors.h"
#include "installer/platform/posix/posix_file.h"

namespace quillon {
namespace {

using posix::FromErrno;
using posix::FromErrnoAt;
using posix::ResolvedPath;

// The owner, group and other write bits, all cleared when read-only is set.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

std::uint32_t AttributesOf(const struct stat& st) {
  std::uint32_t attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= attr::kDirectory;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= attr::kReadOnly;
  // kNormal appears only when neither flag applies; e.g. a writable regular file gives kNormal,
  // while a folder with mode 0555 gives kDirectory | kReadOnly.
  return attributes == 0 ? attr::kNormal : attributes;
}

bool IsReadOnlyFile(const struct stat& st) {
  return !S_ISDIR(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// Removes `native` and everything below it. Symbolic links are removed, never followed, so a
// link inside a game folder cannot lead the delete outside it.
ErrorCode RemoveTree(const std::string& native) {
  struct stat st;
  // lstat, not stat, so a link is examined itself; a missing start reports file or path not found
  // through FromErrnoAt.
  if (lstat(native.c_str(), &st) != 0) return FromErrnoAt(errno, native);
  if (!S_ISDIR(st.st_mode)) {
    return unlink(native.c_str()) == 0 ? err::kSuccess : FromErrno(errno);
  }
  // Entries of a folder without write permission cannot be unlinked, even silently.
  if ((st.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR)) {
    // Other mode bits are kept. The chmod result is ignored; if it failed, opendir or the unlinks
    // below report the error.
    chmod(native.c_str(), st.st_mode | S_IWUSR | S_IXUSR);
  }
  DIR* dir = opendir(native.c_str());
  if (dir == nullptr) return FromErrno(errno);
  // Names are gathered and the stream closed before recursing, so no descriptor stays open per
  // level and removals do not disturb the iteration.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) {
    if (ErrorCode e = RemoveTree(native + "/" + name); e != err::kSuccess) return e;
  }
  return rmdir(native.c_str()) == 0 ? err::kSuccess : FromErrno(errno);
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means the flag or call is unavailable here; any other failure, such as
  // EEXIST, is returned with errno set for the caller.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // File systems without RENAME_NOREPLACE: check, then rename.
  struct stat st;
  if (lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

}  // namespace

PosixFileSystem::PosixFileSystem() {
  char buffer[4096];
  // If getcwd fails, for example on a path longer than the 4096-byte buffer, the current folder
  // starts at the root.
  current_directory_ = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
}

ResolvedPath PosixFileSystem::Resolve(const std::string& path) {
  // The lock is held while ResolvePath runs, so a concurrent SetCurrentDirectory cannot change the
  // base midway.
  std::lock_guard<std::mutex> lock(mutex_);
  return posix::ResolvePath(current_directory_, path);
}

ErrorCode PosixFileSystem::Open(const std::string& path, OpenMode mode,
                                std::unique_ptr<File>* file) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead: flags |= O_RDONLY; break;
    // POSIX has no share modes: other programs may still write, as they may on a network drive.
    case OpenMode::kReadDenyWrite: flags |= O_RDONLY; break;
    case OpenMode::kReadWrite: flags |= O_RDWR; break;
    case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case OpenMode::kOverwrite: flags |= O_RDWR | O_CREAT; break;
  }
  const bool writing = OpensForWriting(mode);
  // A missing file, or one stat cannot read, passes this check and open decides.
  if (writing) {
    struct stat st;
    if (stat(p.native.c_str(), &st) == 0 && IsReadOnlyFile(st)) return err::kAccessDenied;
  }
  int fd;
  do {
    // Mode 0666 applies only when O_CREAT makes the file, and the process umask narrows it
    // further.
    fd = open(p.native.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FromErrnoAt(errno, p.native);
  struct stat st;
  // open with O_RDONLY succeeds on a folder, so folders are caught afterwards and refused with
  // kAccessDenied.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return err::kAccessDenied;
  }
  *file = std::make_unique<posix::PosixFile>(fd, writing);
  return err::kSuccess;
}

bool PosixFileSystem::FileExists(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  struct stat st;
  return p.error == err::kSuccess && stat(p.native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::DirectoryExists(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  struct stat st;
  return p.error == err::kSuccess && stat(p.native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ErrorCode PosixFileSystem::CreateDirectory(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  if (mkdir(p.native.c_str(), 0777) == 0) return err::kSuccess;
  // Windows says "path not found" whenever the parent is missing.
  return errno == ENOENT ? err::kPathNotFound : FromErrno(errno);
}

ErrorCode PosixFileSystem::DeleteFile(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  struct stat st;
  if (lstat(p.native.c_str(), &st) != 0) return FromErrnoAt(errno, p.native);
  // A link is judged as itself: a link to a read-only file can still be deleted, and a link to a
  // folder is unlinked, not refused.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && IsReadOnlyFile(st))) {
    return err::kAccessDenied;
  }
  return unlink(p.native.c_str()) == 0 ? err::kSuccess : FromErrnoAt(errno, p.native);
}

ErrorCode PosixFileSystem::RemoveDirectory(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  if (rmdir(p.native.c_str()) == 0) return err::kSuccess;
  switch (errno) {
    case ENOTDIR: return err::kDirectory;
    case ENOTEMPTY:
    // Linux reports ENOTEMPTY, but POSIX also allows EEXIST for a non-empty folder.
    case EEXIST: return err::kDirNotEmpty;
    default: return FromErrnoAt(errno, p.native);
  }
}

ErrorCode PosixFileSystem::DeleteTree(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  if (p.native == "/") return err::kAccessDenied;
  return RemoveTree(p.native);
}

ErrorCode PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  const ResolvedPath source = Resolve(from);
  if (source.error != err::kSuccess) return source.error;
  const ResolvedPath target = Resolve(to);
  if (target.error != err::kSuccess) return target.error;
  struct stat src;
  // lstat, so a link is renamed itself; its device and inode are compared with the target's below.
  if (lstat(source.native.c_str(), &src) != 0) return FromErrnoAt(errno, source.native);
  std::string destination = target.native;
  struct stat dst;
  if (lstat(destination.c_str(), &dst) == 0 && dst.st_dev == src.st_dev &&
      dst.st_ino == src.st_ino) {
    // The target names the source itself in another case: a change of spelling only.
    if (target.given_leaf.empty() || target.given_leaf == "." || target.given_leaf == "..") {
      return err::kSuccess;
    }
    // The given spelling is placed in the source's folder; e.g. native .../models/x.txd with given
    // leaf X.Txd gives .../models/X.Txd for a plain rename.
    destination = posix::NativeParent(destination);
    destination += (destination == "/" ? "" : "/") + target.given_leaf;
    if (destination == source.native) return err::kSuccess;
    if (rename(source.native.c_str(), destination.c_str()) == 0) return err::kSuccess;
    return FromErrno(errno);
  }
  if (RenameNoReplace(source.native, destination) == 0) return err::kSuccess;
  // A missing source was already ruled out by the lstat above, so ENOENT here means the target's
  // folder is missing.
  if (errno == ENOENT) return err::kPathNotFound;
  return FromErrno(errno);
}

ErrorCode PosixFileSystem::GetAttributes(const std::string& path, std::uint32_t* attributes) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  struct stat st;
  if (stat(p.native.c_str(), &st) != 0) return FromErrnoAt(errno, p.native);
  *attributes = AttributesOf(st);
  return err::kSuccess;
}

ErrorCode PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  struct stat st;
  if (stat(p.native.c_str(), &st) != 0) return FromErrnoAt(errno, p.native);
  // Only permission bits, including setuid, setgid and sticky, are kept, so file-type bits never
  // reach chmod.
  mode_t mode = st.st_mode & 07777;
  // Setting read-only clears every write bit; clearing it restores only the owner's, so group and
  // others stay without write access.
  mode = (attributes & attr::kReadOnly) != 0 ? (mode & ~kAnyWrite) : (mode | S_IWUSR);
  // An unchanged mode skips chmod, which needs ownership of the file.
  if (mode == (st.st_mode & 07777)) return err::kSuccess;
  return chmod(p.native.c_str(), mode) == 0 ? err::kSuccess : FromErrno(errno);
}

ErrorCode PosixFileSystem::List(const std::string& path, std::vector<DirEntry>* entries) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  DIR* dir = opendir(p.native.c_str());
  if (dir == nullptr) {
    if (errno == ENOTDIR) return err::kDirectory;
    return errno == ENOENT ? err::kPathNotFound : FromErrno(errno);
  }
  entries->clear();
  while (dirent* entry = readdir(dir)) {
    DirEntry e;
    e.name = entry->d_name;
    if (e.name == "." || e.name == "..") continue;
    struct stat st;
    // Flag 0 follows links, so a link is listed as what it points at; names are looked up relative
    // to the open stream's descriptor.
    if (fstatat(dirfd(dir), entry->d_name, &st, 0) == 0) {
      e.is_directory = S_ISDIR(st.st_mode);
      e.size = e.is_directory ? 0 : static_cast<std::uint64_t>(st.st_size);
      e.attributes = AttributesOf(st);
    } else {
      // A dangling link: listed as the empty file it looks like.
      e.attributes = attr::kNormal;
    }
    entries->push_back(std::move(e));
  }
  closedir(dir);
  return err::kSuccess;
}

std::string PosixFileSystem::CurrentDirectory() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_directory_;
}

ErrorCode PosixFileSystem::SetCurrentDirectory(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  struct stat st;
  if (stat(p.native.c_str(), &st) != 0) return FromErrnoAt(errno, p.native);
  if (!S_ISDIR(st.st_mode)) return err::kDirectory;
  // The target is checked before the lock is taken. The stored value is the resolved native path,
  // so later relative paths start from it.
  std::lock_guard<std::mutex> lock(mutex_);
  current_directory_ = p.native;
  return err::kSuccess;
}

bool PosixFileSystem::IsLink(const std::string& path) {
  const ResolvedPath p = Resolve(path);
  struct stat st;
  return p.error == err::kSuccess && lstat(p.native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

ErrorCode PosixFileSystem::ResolveLinks(const std::string& path, std::string* resolved) {
  const ResolvedPath p = Resolve(path);
  if (p.error != err::kSuccess) return p.error;
  // The deepest part that exists is resolved by the system; the rest is appended.
  std::string existing = p.native, rest;
  for (;;) {
    char* real = realpath(existing.c_str(), nullptr);
    if (real != nullptr) {
      *resolved = real;
      std::free(real);
      // Missing parts are appended unresolved; e.g. /a/b/c with only /a present gives rest "c",
      // then "b/c", and the result /a/b/c.
      if (!rest.empty()) *resolved += (resolved->back() == '/' ? "" : "/") + rest;
      return err::kSuccess;
    }
    if (existing == "/" || existing.empty()) return posix::FromErrno(errno);
    const std::string parent = posix::NativeParent(existing);
    // The separator after the parent is skipped, except when the parent is the root, whose slash
    // is already its last character.
    const std::string leaf = existing.substr(parent.size() + (parent == "/" ? 0 : 1));
    rest = rest.empty() ? leaf : leaf + "/" + rest;
    existing = parent;
  }
}

}  // namespace quillon
