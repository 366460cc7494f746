// Writes the fuzzers' starting corpora, made here by code: fuzz_seeds <folder> gives
// <folder>/package, archive, text and registry.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "installer/package/package_writer.h"
#include "installer/package/testing/memory_file.h"
#include "installer/platform/fake/memory_file_system.h"
#include "installer/platform/posix/registry_file.h"
#include "installer/util/bytes.h"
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

  Put(root / "archive", "two_entries", Archive());

  Put(root / "text", "crlf", "a=1\r\nINFERNUS   1 2\r\nlast");
  Put(root / "text", "mixed", std::string("x\ny\rz\r\n\0nul\n", 12));
  Put(root / "text", "utf16", std::string("\xFF\xFE" "a\0\r\0\n\0\x00\xD8" "b\0", 12));
  Put(root / "text", "bom", "\xEF\xBB\xBF" "key value\n");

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
