// The archive readers: a San Andreas archive, and a Vice City directory over the same bytes.
#include <cstdint>

#include "installer/game/img/sa_archive.h"
#include "installer/game/img/vc_archive.h"
#include "installer/package/testing/memory_file.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  {
    testing::MemoryFile file(bytes);
    img::SaArchive archive(file, "gta3.img");
    if (archive.Load()) {
      archive.FindIgnoreCase("hvn.dff");
      archive.LowestBlock();
      for (const img::Entry& entry : archive.entries()) {
        archive.ReadData(entry, [](const std::uint8_t*, std::size_t) { return Status::Ok(); });
      }
    }
  }
  {
    testing::MemoryFile directory(bytes), data_file(bytes);
    img::VcArchive archive(data_file, directory, "gta3.img");
    if (archive.Load()) {
      for (const img::Entry& entry : archive.entries()) {
        archive.ReadData(entry, [](const std::uint8_t*, std::size_t) { return Status::Ok(); });
      }
    }
  }
  return 0;
}
