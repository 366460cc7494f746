#include "installer/platform/whole_file.h"

namespace quillon {
namespace {

template <typename Bytes>
Status ReadInto(FileSystem& fs, const std::string& path, Bytes* bytes) {
  std::unique_ptr<File> file;
  if (ErrorCode e = fs.Open(path, OpenMode::kRead, &file); e != err::kSuccess) {
    const std::string message = path + " cannot be opened: " + DescribeError(e);
    if (e == err::kFileNotFound || e == err::kPathNotFound) return Status::NotFound(message, e);
    return Status::IOError(message, e);
  }
  std::uint64_t size = 0;
  if (ErrorCode e = file->Size(&size); e != err::kSuccess) {
    return Status::IOError(path + " cannot be read: " + DescribeError(e), e);
  }
  if (size > kMaxWholeFile) {
    return Status::InvalidArgument(path + " is larger than " +
                                       std::to_string(kMaxWholeFile >> 20) +
                                       " MiB and was not read",
                                   err::kInvalidData);
  }
  Bytes read(static_cast<std::size_t>(size), 0);
  std::size_t filled = 0;
  while (filled < read.size()) {
    std::size_t got = 0;
    if (ErrorCode e = file->Read(read.data() + filled, read.size() - filled, &got);
        e != err::kSuccess) {
      return Status::IOError(path + " cannot be read: " + DescribeError(e), e);
    }
    if (got == 0) break;
    filled += got;
  }
  read.resize(filled);
  *bytes = std::move(read);
  return Status::Ok();
}

}  // namespace

Status ReadWholeFile(FileSystem& fs, const std::string& path, std::string* bytes) {
  return ReadInto(fs, path, bytes);
}

Status ReadWholeFile(FileSystem& fs, const std::string& path, std::vector<std::uint8_t>* bytes) {
  return ReadInto(fs, path, bytes);
}

}  // namespace quillon
