#pragma once
#include <cstdint>
#include <string>

#include "installer/package/mem_ini_file.h"

namespace quillon {

// The model number that routes an import into the Skin Selector's archive.
constexpr std::uint32_t kSkinModel = 43948;
constexpr const char* kSkinArchive = "cleo\\skin.img";

struct ImgTarget {
  std::string archive_path;  // relative to the game folder
  std::string file_name;
  bool skin = false;  // the skin archive case: the caller checks that the archive exists
};

struct ImgNameContext {
  const TSPMemIniFile* store = nullptr;  // the description store
  std::string component_id;              // "N3"
  std::uint32_t mod_type = 0;
  std::uint32_t mod_number = 0;
};

// Where a packaged file goes and under which name, from the model-replacement settings: the
// default names ("DEFAULT_N3") map to the chosen model's names ("N3"), numbered variants of a
// default name follow it for the listed mod types, the skin model routes to the skin archive,
// and "MODEL_PARAM" forces a name (and archive).
ImgTarget ResolveImgTarget(const ImgNameContext& context, const std::string& archive_path,
                           const std::string& file_name);

// "a.b.dff" -> ".dff"; "" without a dot.
std::string ImgExtension(const std::string& name);

}  // namespace quillon
