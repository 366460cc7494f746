// Writes the fuzzers' starting corpora, made here by code: fuzz_seeds <folder> gives
// <folder>/package, archive, text, registry, picture, txd, font, skin and offers.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gui/txd/txd.h"
#include "installer/package/package_writer.h"
#include "installer/package/testing/memory_file.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/posix/registry_file.h"
#include "installer/ui/picture.h"
#include "installer/util/bytes.h"
#include "installer/util/crc32.h"
#include "vantor/settings.h"

using namespace quillon;
namespace fs = std::filesystem;

namespace {

void Put(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string Package(const PackageContents& contents) {
  MemoryFileSystem files;
  files.WriteWholeFile("C:\\src\\a", "file bytes\r\n");
  testing::MemoryFile out;
  if (!WritePackage(files, contents, out)) return "";
  return std::string(out.bytes().begin(), out.bytes().end());
}

std::string Archive() {
  ByteWriter w;
  w.Text("VER2");
  w.U32(2);
  const char* names[] = {"hvn.dff", "car.txd"};
  for (std::uint32_t i = 0; i < 2; ++i) {
    w.U32(1 + i);  // sector
    w.U32(1);      // sectors
    w.Fixed(names[i], 24);
  }
  w.bytes().resize(3 * 2048, 0x5A);
  return std::string(w.bytes().begin(), w.bytes().end());
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A PNG with an empty IDAT chunk before its first one: the same picture.
std::string PngWithEmptyIdat(const std::vector<std::uint8_t>& png) {
  std::string bytes = Text(png);
  const std::size_t idat = bytes.find("IDAT");
  if (idat == std::string::npos || idat < 4) return bytes;
  std::uint8_t chunk[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  const std::uint32_t crc = Crc32(chunk + 4, 4);
  for (int i = 0; i < 4; ++i) chunk[8 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  bytes.insert(idat - 4, reinterpret_cast<const char*>(chunk), sizeof chunk);
  return bytes;
}

// A 1 x 1 GIF of two frames (two colours, LZW code size 2: clear, pixel 0, end).
std::string TwoFrameGif() {
  const std::uint8_t head[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                               0xFF, 0xFF, 0xFF, 0, 0, 0};
  const std::uint8_t frame[] = {0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,
                                2, 2, 0x44, 0x01, 0};
  std::string gif(reinterpret_cast<const char*>(head), sizeof head);
  for (int i = 0; i < 2; ++i) gif.append(reinterpret_cast<const char*>(frame), sizeof frame);
  return gif + ";";
}

std::string FontMetrics() {
  std::string dat = "# widths\n[PROP]\n";
  for (int line = 0; line < 26; ++line) {
    for (int i = 0; i < 8; ++i) dat += std::to_string(10 + (line + i) % 20) + (i < 7 ? " " : "\n");
  }
  return dat + "[REPLACEMENT_SPACE_CHAR]\n12\n[UNPROP]\n20\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const fs::path root = argv[1];

  PackageContents copy;
  copy.mod.name = "Seed";
  copy.actions.push_back(CopyAction{{{"C:\\src\\a", "data\\a.txt", ""}}});
  copy.actions.push_back(DeleteAction{{{"b.txt", ""}}});
  Put(root / "package", "copy", Package(copy));
  PackageContents edits;
  edits.mod.name = "Seed";
  ReplaceStringEntry e;
  e.path = "data\\a.txt";
  e.search = "a=";
  e.replacement = "a=9";
  e.inserting = true;
  SettingsEntry s;
  s.path = "data\\a.txt";
  s.key = "INFERNUS";
  s.values = "3 4";
  RegistryEntry r;
  r.model = 411;
  r.name = "infernus";
  edits.actions.push_back(ReplaceStringAction{{e}});
  edits.actions.push_back(SettingsAction{{s}});
  edits.actions.push_back(RegistryAction{{r}});
  Put(root / "package", "edits", Package(edits));

  // Found by fuzz_package: a screenshot block whose reads ask for nothing into no buffer.
  const std::uint8_t empty_read[35] = {1, 0, 0, 0, 'V', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,
                                       2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put(root / "package", "empty_read",
      std::string(reinterpret_cast<const char*>(empty_read), sizeof empty_read));

  Put(root / "archive", "two_entries", Archive());

  Put(root / "text", "crlf", "a=1\r\nINFERNUS   1 2\r\nlast");
  Put(root / "text", "mixed", std::string("x\ny\rz\r\n\0nul\n", 12));
  Put(root / "text", "utf16", std::string("\xFF\xFE" "a\0\r\0\n\0\x00\xD8" "b\0", 12));
  Put(root / "text", "bom", "\xEF\xBB\xBF" "key value\n");

  ui::Bitmap small(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) small.Set(x, y, ui::Argb(255 - x, 80 * x, 100 * y, 30));
  const std::vector<std::uint8_t> png = ui::EncodePng(small);
  Put(root / "picture", "png", Text(png));
  // stb_image once copied nothing from no buffer on such a chunk.
  Put(root / "picture", "png_empty_idat", PngWithEmptyIdat(png));
  const std::string padded = PngWithEmptyIdat(png);
  Put(root / "picture", "png_empty_idat_cut", padded.substr(0, padded.find("IDAT") + 7));
  Put(root / "picture", "gif", TwoFrameGif());

  txd::Texture texture{"hvn_cursor", 2, 2, std::vector<std::uint8_t>(16, 0x7F)};
  std::vector<std::uint8_t> dictionary;
  std::string error;
  if (txd::WriteDictionary({texture}, &dictionary, &error)) {
    Put(root / "txd", "one_texture", Text(dictionary));
  }
  Put(root / "font", "metrics", FontMetrics());

  Put(root / "skin", "document",
      R"({"frmMain":{"Caption":"Skinned","imgBack":{"Left":5,"Top":"6","Width":7,"Height":8,)"
      R"("Picture":{"left":1,"top":0,"width":2,"height":2},"Font":{"Color":"clRed","Bold":true}},)"
      R"("imgLogo":{"Visible":false,"Font":{"Name":"Verdana","Size":"14","Color":16711680}}}})");
  Put(root / "offers", "two",
      R"({"offers": [{"title": "A browser", "page": "https://example.org/browser"},)"
      R"({"title": "Ein Archivprogramm \u00e4", "page": "https://example.org/archiver"}]})");

  MemoryRegistry registry;
  registry.WriteString(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas", "install",
                       "C:\\Games\\GTA\\");
  registry.WriteDword(RegistryRoot::kLocalMachine, "SOFTWARE\\Halvorn\\GTA San Andreas", "Account", 1);
  registry.WriteString(RegistryRoot::kCurrentUser, "Software\\Halvorn", "Lang", "line\nbreak\t%");
  Put(root / "registry", "records", posix::FormatRegistry(registry));

  auto settings = std::make_unique<vantor::Settings>();
  settings->SetDefaults();
  Put(root / "vantor_cfg", "defaults", vantor::SerializeSettings(*settings));
  settings->character_offsets[0] = {0.01f, -0.02f, 0.03f};
  settings->character_offsets[299] = {0.1f, 0, 0};
  settings->vehicle_offsets[11] = {0, 0.05f, 0};
  settings->vehicle_offsets[999] = {0, 0, -0.2f};
  Put(root / "vantor_cfg", "entries", vantor::SerializeSettings(*settings));
  return 0;
}
