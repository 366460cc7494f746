#include "installer/app/window/browse_folder.h"

#include "installer/app/registry_records.h"
#include "installer/util/text.h"

namespace quillon {

std::string BrowseStatusLine(const std::string& folder) {
  constexpr std::size_t kShown = 52;
  const std::u16string wide = Utf8ToUtf16(folder);
  if (wide.size() <= kShown) return folder;
  std::size_t cut = kShown;
  // Keep a surrogate pair whole.
  if (wide[cut - 1] >= 0xD800 && wide[cut - 1] <= 0xDBFF) --cut;
  return Utf16ToUtf8(std::u16string_view(wide).substr(0, cut)) + "...";
}

std::string BrowseForGameFolder(ui::WindowSystem& windows, ui::Form& owner, FileSystem& files,
                                const TmiLangManager& languages, bool auto_install,
                                const std::string& current,
                                const std::function<void(const std::string&)>& on_selection) {
  ui::FolderDialogOptions options;
  options.owner = &owner;
  options.title = languages.rLng(auto_install ? 0 : 26);
  options.start_folder = current;
  options.new_style = !auto_install;
  if (auto_install) {
    options.ok_enabled = [&files](const std::string& folder) {
      return TRegistryRecords::HoldsGame(files, folder);
    };
  }
  options.status_text = [](const std::string& folder) { return BrowseStatusLine(folder); };
  options.on_selection = on_selection;
  std::string chosen;
  if (!windows.BrowseForFolder(options, &chosen)) return {};
  return chosen;
}

}  // namespace quillon
