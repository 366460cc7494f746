// Writes the default skin's pictures as PNG files into a folder, with a resource script that
// embeds them in a Windows program:  quillon-skin-generator <folder>
#include <cstdio>
#include <fstream>
#include <string>

#include "installer/skin/skin_names.h"
#include "installer/skin/skin_painter.h"
#include "installer/ui/picture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  auto pictures = quillon::skin::PaintDefaultSkin();
  std::string rc = "// The default skin, written by quillon-skin-generator.\n";
  for (const std::string& name : quillon::skin::PictureNames()) {
    auto it = pictures.find(name);
    if (it == pictures.end()) {
      std::fprintf(stderr, "skin picture %s was not drawn\n", name.c_str());
      return 1;
    }
    std::vector<std::uint8_t> png = quillon::ui::EncodePng(it->second);
    std::string path = folder + "/" + name + ".png";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    if (png.empty() || !out) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    rc += name + " RCDATA \"" + path + "\"\n";
  }
  std::ofstream script(folder + "/skin.rc");
  script << rc;
  if (!script) {
    std::fprintf(stderr, "cannot write %s/skin.rc\n", folder.c_str());
    return 1;
  }
  return 0;
}
