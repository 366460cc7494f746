#include "installer/game/name_resolution.h"

#include <algorithm>

#include "installer/util/text.h"

namespace quillon {
namespace {

// Mod types whose files come in numbered variants (wheel1.dff ... wheel8.dff).
constexpr std::uint32_t kNumberedTypes[] = {8, 9, 52, 56, 57, 58, 62};
constexpr std::uint32_t kGta3ImgType = 60;
constexpr const char* kGta3Img = "models\\gta3.img";
constexpr const char* kNull = "null";

std::string WithoutExtension(const std::string& name) {
  return name.substr(0, name.size() - ImgExtension(name).size());
}

std::string BeforeFirstDot(const std::string& name) { return name.substr(0, name.find('.')); }

// The target name under key `index` of the chosen model's section, "" when missing or "null".
std::string TargetAt(const ImgNameContext& c, std::size_t index) {
  const std::string key = std::to_string(index);
  if (!c.store->ValueExists(c.component_id, key)) return "";
  std::string value = c.store->ReadString(c.component_id, key, "");
  return value == kNull ? "" : value;
}

std::string SkinName(std::uint32_t mod_number, const std::string& file_name) {
  const std::string ext = ImgExtension(file_name);
  const std::string stem = std::to_string(mod_number) + "_" + BeforeFirstDot(file_name);
  const std::size_t limit = 23;
  if (stem.size() + ext.size() <= limit) return stem + ext;
  const std::size_t keep = ext.size() < limit ? limit - ext.size() : 0;
  return stem.substr(0, keep) + ext;
}

}  // namespace

std::string ImgExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

ImgTarget ResolveImgTarget(const ImgNameContext& c, const std::string& archive_path,
                           const std::string& file_name) {
  const TSPMemIniFile& store = *c.store;
  ImgTarget target{archive_path, file_name, false};
  if (store.SectionExists(c.component_id)) {
    const auto defaults = store.ReadSectionValues("DEFAULT_" + c.component_id);
    const std::uint32_t model = store.ReadInteger("RPM", "REPLASE_MODEL", 0);
    if (model == kSkinModel) {
      target.skin = true;
      target.archive_path = kSkinArchive;
      target.file_name = SkinName(c.mod_number, file_name);
    } else {
      if (c.mod_type == kGta3ImgType) target.archive_path = kGta3Img;
      const bool numbered = std::find(std::begin(kNumberedTypes), std::end(kNumberedTypes),
                                      c.mod_type) != std::end(kNumberedTypes);
      std::string& name = target.file_name;
      for (std::size_t j = 0; j < defaults.size(); ++j) {
        const std::string& v = defaults[j].second;
        if (v != kNull) {
          if (EqualsIgnoreCase(v, name)) {
            if (std::string to = TargetAt(c, j); !to.empty()) name = to;
            break;
          }
          if (!numbered) continue;
          const std::string d = WithoutExtension(v);
          const std::string f = WithoutExtension(name);
          if (d.size() < f.size() && f.compare(0, d.size(), d) == 0 &&
              std::all_of(f.begin() + static_cast<std::ptrdiff_t>(d.size()), f.end(),
                          [](char ch) { return ch >= '1' && ch <= '8'; })) {
            if (std::string to = TargetAt(c, 0); !to.empty()) {
              name = WithoutExtension(to) + f.substr(d.size()) + ImgExtension(name);
              break;
            }
          }
        } else if (std::string to = TargetAt(c, j); !to.empty()) {
          name = BeforeFirstDot(to) + ImgExtension(name);
        }
      }
    }
  }
  const std::string forced = store.ReadString("MODEL_PARAM", "NAME", "");
  if (!forced.empty()) {
    target.file_name = forced + ImgExtension(target.file_name);
    const std::string forced_path = store.ReadString("MODEL_PARAM", "PATH", "");
    if (!forced_path.empty()) target.archive_path = forced_path;
  }
  return target;
}

}  // namespace quillon
