#include "installer/skin/default_skin.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "installer/skin/skin_names.h"
#include "installer/ui/picture.h"

#ifdef _WIN32
#include "installer/platform/win32/wide.h"
#endif

namespace quillon::skin {
namespace {

bool ReadBytes(const std::string& name, std::vector<std::uint8_t>* bytes) {
#ifdef _WIN32
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC res = FindResourceW(module, quillon::win32::Wide(name).c_str(), MAKEINTRESOURCEW(10));
  if (res == nullptr) return false;
  HGLOBAL loaded = LoadResource(module, res);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  bytes->assign(p, p + SizeofResource(module, res));
  return true;
#else
  std::ifstream in(std::string(QUILLON_SKIN_DIR) + "/" + name + ".png", std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), {});
  return true;
#endif
}

}  // namespace

Status DefaultSkin::Load(DefaultSkin* out) {
  DefaultSkin skin;
  for (const std::string& name : PictureNames()) {
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(name, &bytes)) return Status::NotFound("the skin picture " + name + " is missing");
    ui::Picture picture;
    Status s = ui::Picture::Decode(bytes, &picture);
    if (!s) return Status::Corruption("the skin picture " + name + " is damaged: " + s.message());
    skin.pictures_[name] = picture.bitmap();
  }
  *out = std::move(skin);
  return Status::Ok();
}

const ui::Bitmap& DefaultSkin::Get(std::string_view name) const {
  static const ui::Bitmap kNone;
  auto it = pictures_.find(name);
  return it == pictures_.end() ? kNone : it->second;
}

std::array<ui::Bitmap, 16> DefaultSkin::ShadowPieces() const {
  std::array<ui::Bitmap, 16> pieces;
  for (int i = 0; i < 16; ++i) pieces[std::size_t(i)] = Get("PngImage_" + std::to_string(i + 1));
  return pieces;
}

}  // namespace quillon::skin
