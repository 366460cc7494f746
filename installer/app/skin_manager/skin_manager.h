#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "installer/package/skin_data.h"
#include "installer/platform/file_system.h"
#include "installer/ui/bitmap.h"
#include "installer/ui/published.h"
#include "installer/ui/timer.h"
#include "installer/util/status.h"

namespace quillon {

// Applies a skin (an atlas PNG and a JSON document) to the application's components through
// their published properties: the package's skin block as it is read, or, with LoadedFromFiles
// on (a skin designer's mode), "skin.png" and "skin.json" beside the executable, again whenever
// either file changes.
class TWMSkinManager {
 public:
  static constexpr int kWatchIntervalMs = 300;

  TWMSkinManager();
  TWMSkinManager(const TWMSkinManager&) = delete;
  TWMSkinManager& operator=(const TWMSkinManager&) = delete;

  // Applies `skin`'s record whenever it is read.
  void Attach(TWMSkinData& skin);
  // Applies a skin record read from a package.
  void Apply(const TWMSkinData& skin);

  // The components a skin may name at its top level (a form, "frmMain").
  void AddComponent(const std::string& name, ui::Published* component);
  // What file mode needs: the file layer, the timers and the executable's folder.
  void SetFileServices(FileSystem* files, ui::TimerService* timers, std::string folder);

  bool LoadedFromFiles() const { return loaded_from_files_; }
  void SetLoadedFromFiles(bool on);

  Status JSONLoadFromFile(const std::string& path);
  Status PNGLoadFromFile(const std::string& path);
  // Applies a skin document with the current atlas.
  Status ParseJson(const std::string& text);
  // Loads the atlas from PNG bytes; anything but a PNG is refused and the atlas kept.
  Status LoadAtlas(const std::vector<std::uint8_t>& png);

  const ui::Bitmap& Atlas() const { return atlas_; }
  const std::string& JsonText() const { return json_; }
  // Why the last read or application of a skin stopped (ok when it went through).
  const Status& LastError() const { return last_error_; }

  // A level of a document is not a JSON object; such levels are skipped.
  std::function<void()> OnSkinError;

 private:
  void WatchFiles();
  Status ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes);

  std::map<std::string, ui::Published*> components_;
  ui::Bitmap atlas_;
  std::string json_;
  bool loaded_from_files_ = false;
  ui::Timer timer_;
  FileSystem* files_ = nullptr;
  std::string folder_;
  std::uint32_t png_crc_ = 0;
  std::uint32_t json_crc_ = 0;
  Status last_error_;
};

}  // namespace quillon
