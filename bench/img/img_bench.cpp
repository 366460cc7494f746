// Imports 500 new files into and replaces 500 entries of a 16,000-entry archive of about 1 GiB
// (sparse), then deletes 500 entries; prints milliseconds per file, bytes written and peak
// memory. The goal is under 3 ms per file, and bytes written no more than the data rounded to
// sectors plus the blocks the directory's growth moves (plus the entries and headers); the
// deletions of one action write at most one directory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "installer/game/img/img_writer.h"
#include "installer/game/img/sa_archive.h"
#include "installer/platform/env.h"
#include "installer/util/bytes.h"

using namespace quillon;
using namespace quillon::img;

namespace {

constexpr std::uint32_t kEntries = 16000;
constexpr std::uint32_t kEntrySectors = 32;  // 64 KiB each: about 1 GiB in all
constexpr int kOps = 500;

double Now() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Header and directory written, the data left as a hole: the first block starts right after
// the directory and every 50th entry leaves a gap of 40 sectors behind it.
bool MakeArchive(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (fs.Open(path, OpenMode::kCreate, &file) != err::kSuccess) return false;
  std::vector<std::uint8_t> head(kHeaderSize + kEntrySize * kEntries);
  std::memcpy(head.data(), "VER2", 4);
  StoreU32(head.data() + 4, kEntries);
  std::uint32_t sector = static_cast<std::uint32_t>(SectorsFor(head.size()));
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    PackEntry({sector, kEntrySectors, "model" + std::to_string(i) + ".dff"},
              head.data() + kHeaderSize + kEntrySize * i);
    sector += kEntrySectors + (i % 50 == 49 ? 40 : 0);
  }
  if (file->Write(head.data(), head.size()) != err::kSuccess) return false;
  return file->Truncate(static_cast<std::uint64_t>(sector) * kSectorSize) == err::kSuccess;
}

}  // namespace

int main() {
  FileSystem& fs = *DefaultEnv().files;
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp ? tmp : "/tmp") + "/quillon_img_bench.img";
  if (!MakeArchive(fs, path)) {
    std::fprintf(stderr, "cannot create %s\n", path.c_str());
    return 1;
  }
  std::unique_ptr<File> file;
  fs.Open(path, OpenMode::kReadWrite, &file);
  SaArchive archive(*file, path);
  if (Status s = archive.Load(); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  std::uint64_t start_length = archive.length();

  std::mt19937 rng(42);
  std::uniform_int_distribution<std::uint32_t> size_of(2 * 1024, 200 * 1024);
  std::vector<std::uint8_t> payload(200 * 1024);
  for (auto& b : payload) b = static_cast<std::uint8_t>(rng());
  auto source_of = [&](std::size_t) {
    auto at = std::make_shared<std::size_t>(0);
    return DataSource([&payload, at](std::uint8_t* out, std::size_t n) {
      std::memcpy(out, payload.data() + *at, n);
      *at += n;
      return Status::Ok();
    });
  };

  auto report = [&](const char* what, double ms, std::uint64_t written, std::uint64_t data) {
    std::printf("%-8s %4d files  %7.3f ms/file  written %12llu B  data rounded %12llu B  "
                "peak %ld KiB\n",
                what, kOps, ms / kOps, static_cast<unsigned long long>(written),
                static_cast<unsigned long long>(data), PeakKiB());
  };

  std::uint64_t before = archive.bytes_written();
  std::uint64_t data = 0;
  double t = Now();
  for (int i = 0; i < kOps; ++i) {
    const std::uint32_t size = size_of(rng);
    data += SectorsFor(size) * kSectorSize;
    if (Status s = WriteNewFile(archive, "new" + std::to_string(i) + ".txd", size, source_of(size));
        !s) {
      std::fprintf(stderr, "import: %s\n", s.message().c_str());
      return 1;
    }
  }
  report("import", Now() - t, archive.bytes_written() - before, data);

  before = archive.bytes_written();
  data = 0;
  t = Now();
  for (int i = 0; i < kOps; ++i) {
    const std::uint32_t size = size_of(rng);
    data += SectorsFor(size) * kSectorSize;
    const std::string name = "MODEL" + std::to_string(i * 31) + ".DFF";
    const int index = archive.FindIgnoreCase(name);
    if (index < 0) return 1;
    if (Status s = ReplaseFile(archive, static_cast<std::size_t>(index), "cutscene.img", name, size,
                               source_of(size));
        !s) {
      std::fprintf(stderr, "replace: %s\n", s.message().c_str());
      return 1;
    }
  }
  report("replace", Now() - t, archive.bytes_written() - before, data);

  before = archive.bytes_written();
  t = Now();
  for (int i = 0, k = 1; i < kOps; ++k) {
    const int index = archive.FindLastExact("model" + std::to_string(k * 3) + ".dff");
    if (index < 0) continue;  // renamed by the replacements
    archive.DropEntry(static_cast<std::size_t>(index));
    ++i;
  }
  // As the delete action does: one directory write for all of its deletions.
  if (Status s = archive.WriteDrops(); !s) {
    std::fprintf(stderr, "delete: %s\n", s.message().c_str());
    return 1;
  }
  report("delete", Now() - t, archive.bytes_written() - before, 0);
  std::printf("delete: written = the directory from the first deleted slot on, and the header "
              "(whole directory %llu B)\n",
              static_cast<unsigned long long>(archive.DirectoryEnd()));
  std::printf("import: written - data = entries and headers (%d x 40 B) + moved blocks\n", kOps);
  std::printf("archive %u entries, %llu -> %llu bytes\n",
              static_cast<unsigned>(archive.entries().size()),
              static_cast<unsigned long long>(start_length),
              static_cast<unsigned long long>(archive.length()));
  file.reset();
  fs.DeleteFile(path);
  return 0;
}
