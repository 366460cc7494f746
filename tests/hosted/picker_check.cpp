// Fixtures and readings for the Wine test of the model picker, made with the project's own code:
//   picture <file.png> <rrggbb>            a 128 x 96 model picture in that colour
//   archive <file.img> <name>=<seed>...    a San Andreas archive of one-sector entries, each
//                                          filled from its seed letter
//   list <file.img>                        each entry of an archive as the installer reads it:
//                                          name, size in sectors and an FNV-1a hash of its data
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "installer/game/img/sa_archive.h"
#include "installer/platform/env.h"
#include "installer/ui/bitmap.h"
#include "installer/ui/canvas.h"
#include "installer/ui/picture.h"

using namespace quillon;

namespace {

bool WriteFile(const std::string& path, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

int Picture(const std::string& path, const std::string& hex) {
  const unsigned long rgb = std::strtoul(hex.c_str(), nullptr, 16);
  const ui::Color color = ui::Rgb(int(rgb >> 16) & 255, int(rgb >> 8) & 255, int(rgb) & 255);
  ui::Bitmap b(128, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 128; ++x) {
      const int shade = 40 + (y * 160) / 96;
      b.Set(x, y, ui::Rgb(ui::RedOf(color) * shade / 200, ui::GreenOf(color) * shade / 200,
                          ui::BlueOf(color) * shade / 200));
    }
  ui::Canvas(b).Fill({24, 40, 104, 64}, color);
  const std::vector<std::uint8_t> png = ui::EncodePng(b);
  return WriteFile(path, png.data(), png.size()) ? 0 : 1;
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
}

int Archive(const std::string& path, const std::vector<std::string>& specs) {
  const std::size_t count = specs.size();
  // The directory fits the first sector; each entry's sector follows.
  std::vector<std::uint8_t> bytes((count + 1) * 2048, 0);
  std::memcpy(bytes.data(), "VER2", 4);
  PutU32(bytes, 4, std::uint32_t(count));
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t eq = specs[i].find('=');
    if (eq == std::string::npos || eq == 0 || eq > 23 || eq + 2 != specs[i].size()) {
      std::fprintf(stderr, "bad entry %s (name=seed)\n", specs[i].c_str());
      return 2;
    }
    const std::size_t at = 8 + 32 * i;
    PutU32(bytes, at, std::uint32_t(i + 1));
    bytes[at + 4] = 1;  // one sector
    std::memcpy(&bytes[at + 8], specs[i].data(), eq);
    const char seed = specs[i][eq + 1];
    for (std::size_t k = 0; k < 2048; ++k) bytes[(i + 1) * 2048 + k] = std::uint8_t(seed + k % 7);
  }
  return WriteFile(path, bytes.data(), bytes.size()) ? 0 : 1;
}

int List(const std::string& path) {
  Env& env = DefaultEnv();
  std::unique_ptr<File> file;
  if (env.files->Open(path, OpenMode::kRead, &file) != err::kSuccess) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  img::SaArchive archive(*file, path);
  if (Status s = archive.Load(); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  for (const img::Entry& entry : archive.entries()) {
    std::uint32_t hash = 2166136261u;
    Status s = archive.ReadData(entry, [&hash](const std::uint8_t* data, std::size_t size) {
      for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
      return Status();
    });
    if (!s) {
      std::fprintf(stderr, "%s\n", s.message().c_str());
      return 1;
    }
    std::printf("%s %u %08x\n", entry.name.c_str(), entry.size, hash);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "picture") return Picture(args[1], args[2]);
  if (args.size() >= 2 && args[0] == "archive") {
    return Archive(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  std::fprintf(stderr, "usage: picker_check picture <png> <rrggbb> | archive <img> <name=seed>... | list <img>\n");
  return 2;
}
