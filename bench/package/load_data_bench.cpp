// LoadData reads the data-block section only: its time and the bytes it reads must not grow with
// the payload the actions carry. Prints both for installers carrying 1, 16 and 256 MiB.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "installer/app/package_components.h"
#include "installer/package/format.h"
#include "installer/package/testing/test_package.h"
#include "installer/platform/env.h"
#include "installer/platform/wrappers.h"
#include "installer/util/bytes.h"

namespace {

using namespace quillon;

// Counts the bytes read through every file it opens.
class CountingFile : public FileWrapper {
 public:
  CountingFile(std::unique_ptr<File> target, std::uint64_t* counter)
      : FileWrapper(std::move(target)), counter_(counter) {}
  ErrorCode Read(void* b, std::size_t n, std::size_t* got) override {
    const ErrorCode e = FileWrapper::Read(b, n, got);
    *counter_ += *got;
    return e;
  }
  ErrorCode ReadAt(std::uint64_t at, void* b, std::size_t n, std::size_t* got) override {
    const ErrorCode e = FileWrapper::ReadAt(at, b, n, got);
    *counter_ += *got;
    return e;
  }

 private:
  std::uint64_t* counter_;
};

class CountingFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  ErrorCode Open(const std::string& p, OpenMode m, std::unique_ptr<File>* f) override {
    std::unique_ptr<File> opened;
    const ErrorCode e = FileSystemWrapper::Open(p, m, &opened);
    if (e == err::kSuccess) *f = std::make_unique<CountingFile>(std::move(opened), &bytes_read);
    return e;
  }

  std::uint64_t bytes_read = 0;
};

// An installer whose one copy record carries `payload` bytes in one file.
std::string WriteInstaller(const std::string& folder, std::uint64_t payload) {
  testing::PackageBytes package;
  package.Count(2).ModDescription(1, 2, "Bench", "A mod that carries a lot").Screenshots({{4, std::string(200000, 'p')}});
  package.Count(1);
  ByteWriter n1;
  n1.U32(1);
  n1.Fixed("big.bin", format::kPathSize);
  n1.Fixed("", format::kFolderNameSize);
  n1.U32(static_cast<std::uint32_t>(payload));
  package.Raw('N', 1, n1.bytes());
  std::vector<std::uint8_t> head = testing::MakeInstaller(package.bytes());
  head.resize(head.size() - 4);  // the trailer goes after the payload
  std::uint32_t data_offset = 0;
  testing::MakeInstaller({}, 0, &data_offset);

  const std::string path = folder + "/installer-" + std::to_string(payload >> 20) + ".exe";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(head.data(), 1, head.size(), f);
  std::vector<char> chunk(1 << 20, 'x');
  for (std::uint64_t left = payload; left > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    std::fwrite(chunk.data(), 1, n, f);
    left -= n;
  }
  std::uint8_t trailer[4];
  StoreU32(trailer, data_offset);
  std::fwrite(trailer, 1, 4, f);
  std::fclose(f);
  return path;
}

}  // namespace

int main() {
  const std::string folder = std::filesystem::temp_directory_path() / "quillon-load-bench";
  std::filesystem::create_directories(folder);
  std::printf("LoadData of an installer, by payload carried in its actions:\n");
  for (std::uint64_t mib : {1, 16, 256}) {
    const std::string installer = WriteInstaller(folder, mib << 20);
    Env env = DefaultEnv();
    CountingFileSystem counting(env.files);
    env.files = &counting;
    constexpr int kRuns = 50;
    double total_us = 0;
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
      PackageComponents components(env);
      components.manager().wFileName(installer);
      counting.bytes_read = 0;
      const auto start = std::chrono::steady_clock::now();
      ok = components.manager().LoadData().ok() && ok;
      total_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    std::printf("  payload %4llu MiB: %s, %.1f us per load, %llu bytes read\n",
                static_cast<unsigned long long>(mib), ok ? "loaded" : "FAILED", total_us / kRuns,
                static_cast<unsigned long long>(counting.bytes_read));
    std::filesystem::remove(installer);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
