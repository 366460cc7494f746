#include "installer/app/skin_manager/skin_manager.h"

#include <memory>

#include "installer/app/skin_manager/skin_document.h"
#include "installer/platform/whole_file.h"
#include "installer/ui/picture.h"
#include "installer/util/crc32.h"
#include "installer/util/path.h"

namespace quillon {

TWMSkinManager::TWMSkinManager() {
  timer_.SetInterval(kWatchIntervalMs);
  timer_.OnTimer = [this] { WatchFiles(); };
}

void TWMSkinManager::AddComponent(const std::string& name, ui::Published* component) {
  components_[name] = component;
}

void TWMSkinManager::SetFileServices(FileSystem* files, ui::TimerService* timers,
                                     std::string folder) {
  files_ = files;
  folder_ = std::move(folder);
  timer_.SetService(timers);
}

void TWMSkinManager::Attach(TWMSkinData& skin) {
  skin.OnRead = [this](const TWMSkinData& read) { Apply(read); };
}

void TWMSkinManager::Apply(const TWMSkinData& skin) {
  last_error_ = LoadAtlas(skin.AtlasPng());
  if (!last_error_.ok()) return;
  json_ = skin.Json();
  last_error_ = ParseJson(json_);
}

void TWMSkinManager::SetLoadedFromFiles(bool on) {
  if (on == loaded_from_files_) return;
  loaded_from_files_ = on;
  timer_.SetEnabled(on);
}

Status TWMSkinManager::ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  if (files_ == nullptr) return Status::NotFound(path + ": no file layer");
  return ReadWholeFile(*files_, path, bytes);
}

Status TWMSkinManager::JSONLoadFromFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (Status s = ReadFile(path, &bytes); !s.ok()) return s;
  json_.assign(bytes.begin(), bytes.end());
  return Status::Ok();
}

Status TWMSkinManager::PNGLoadFromFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (Status s = ReadFile(path, &bytes); !s.ok()) return s;
  return LoadAtlas(bytes);
}

Status TWMSkinManager::LoadAtlas(const std::vector<std::uint8_t>& png) {
  ui::Picture picture;
  if (Status s = ui::Picture::Decode(png, &picture); !s.ok()) return s;
  if (picture.format() != ui::PictureFormat::kPng)
    return Status::InvalidArgument("the skin atlas is not a PNG picture");
  atlas_ = picture.bitmap();
  return Status::Ok();
}

Status TWMSkinManager::ParseJson(const std::string& text) {
  SkinDocument document(
      [this](const std::string& name) -> ui::Published* {
        auto it = components_.find(name);
        return it != components_.end() ? it->second : nullptr;
      },
      atlas_, [this] { if (OnSkinError) OnSkinError(); });
  return document.Apply(text);
}

void TWMSkinManager::WatchFiles() {
  if (files_ == nullptr) return;
  const std::string png_path = path::Join(folder_, "skin.png");
  const std::string json_path = path::Join(folder_, "skin.json");
  if (!files_->FileExists(png_path) || !files_->FileExists(json_path)) return;
  std::vector<std::uint8_t> png, json;
  if (!ReadFile(png_path, &png).ok() || !ReadFile(json_path, &json).ok()) return;
  const std::uint32_t png_crc = Crc32(png.data(), png.size());
  const std::uint32_t json_crc = Crc32(json.data(), json.size());
  if (png_crc == png_crc_ && json_crc == json_crc_) return;
  png_crc_ = png_crc;
  json_crc_ = json_crc;
  json_.assign(json.begin(), json.end());
  last_error_ = LoadAtlas(png);
  if (last_error_.ok()) last_error_ = ParseJson(json_);
}

}  // namespace quillon
