// quillon-camera-assets FOLDER: writes the camera installer's own files, made by code: the
// default Vantor.cfg and the five pictures (FOLDER/shots/).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ship/screenshots.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillon-camera-assets FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder / "shots", error);
  if (error) {
    std::fprintf(stderr, "cannot make %s: %s\n", (folder / "shots").c_str(),
                 error.message().c_str());
    return 1;
  }
  const std::string config = ship::DefaultConfigFile();
  std::ofstream out(folder / "Vantor.cfg", std::ios::binary);
  out.write(config.data(), static_cast<std::streamsize>(config.size()));
  out.close();
  if (config.empty() || !out) {
    std::fprintf(stderr, "cannot write %s\n", (folder / "Vantor.cfg").c_str());
    return 1;
  }
  for (const ship::Screenshot& shot : ship::DrawScreenshots()) {
    const std::filesystem::path path = folder / "shots" / shot.name;
    if (!gamesim::WritePng(shot.picture, path.string())) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
