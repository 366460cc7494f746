// Writes the toolkit's own files into a mod folder: the widget dictionary the camera's menu
// loads ("MODELS\Vantor.txd") and the font it names ("DATA\FONTS\vt_font.TXD" and ".DAT"), each
// read back before it is kept.
//   gui-skin-files FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/skin/default_skin.h"
#include "gui/txd/txd.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "gui-skin-files: cannot write %s\n", partial.string().c_str());
      return false;
    }
  }
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::fprintf(stderr, "gui-skin-files: cannot write %s: %s\n", path.string().c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

bool WriteDictionary(const std::filesystem::path& path, const std::vector<txd::Texture>& textures) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  std::vector<txd::Texture> read_back;
  if (!txd::WriteDictionary(textures, &bytes, &error) ||
      !txd::ReadDictionary(bytes.data(), bytes.size(), &read_back, &error) ||
      read_back.size() != textures.size()) {
    std::fprintf(stderr, "gui-skin-files: %s: %s\n", path.string().c_str(), error.c_str());
    return false;
  }
  return WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gui-skin-files FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool ok = WriteDictionary(folder / "MODELS" / "Vantor.txd", gui::skin::WidgetTextures()) &&
                  WriteDictionary(folder / "DATA" / "FONTS" / "vt_font.TXD",
                                  {gui::skin::FontTexture()}) &&
                  WriteFile(folder / "DATA" / "FONTS" / "vt_font.DAT", gui::skin::FontMetricsFile());
  return ok ? 0 : 1;
}
