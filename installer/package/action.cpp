#include "installer/package/action.h"

#include "installer/package/action_manager.h"
#include "installer/util/path.h"
#include "installer/util/text.h"
#include "installer/package/text_file.h"

namespace quillon {

namespace {
constexpr const char* kLogFileName = "HVNInstallMods.log";
}

TWMAction::TWMAction() = default;
TWMAction::~TWMAction() = default;

void TWMAction::wActionManager(TWMActionManager* manager) {
  const bool first_attach = action_manager_ == nullptr;
  action_manager_ = manager;
  if (manager == nullptr) return;
  if (first_attach) {
    // A fresh component starts a fresh install log, when the user keeps one.
    FileSystem& fs = *manager->env().files;
    if (fs.FileExists(kLogFileName)) WriteTextLines(fs, kLogFileName, {}, false);
  }
  if (component_id_.empty()) return;
  if (component_id_[0] == 'V') manager->AddAction(this, true);
  else if (component_id_[0] == 'N') manager->AddAction(this, false);
}

char TWMAction::IdSimbo() const { return component_id_.empty() ? '\0' : component_id_[0]; }

std::uint32_t TWMAction::IdNum() const {
  std::uint64_t value = 0;
  if (component_id_.size() < 2 || !ParseUnsigned(component_id_.substr(1), &value)) return 0;
  return static_cast<std::uint32_t>(value);
}

std::string TWMAction::ChDirToGame(const std::string& folder_name) {
  TWMActionManager& m = *action_manager_;
  FileSystem& fs = *m.env().files;
  const EnVarEntry entry = m.EnVarPath(folder_name);
  if (entry.path.empty()) {
    fs.SetCurrentDirectory(m.rGamePath());
    return "";
  }
  const std::string folder = path::WithoutTrailingSeparator(entry.path);
  if (!fs.DirectoryExists(folder)) m.RelativeForceDir(folder);
  fs.SetCurrentDirectory(path::WithTrailingSeparator(folder));
  return folder;
}

std::string TWMAction::SetStringTemplate(const std::string& text, const std::string& old_text,
                                         const std::string& new_text) {
  return ReplaceAllIgnoreCase(text, old_text, new_text);
}

void TWMAction::SetLog(const std::string& text) {
  if (action_manager_ == nullptr) return;
  FileSystem& fs = *action_manager_->env().files;
  if (!fs.FileExists(kLogFileName)) return;
  std::vector<std::string> lines;
  bool bom = false;
  if (!ReadTextLines(fs, kLogFileName, &lines, &bom)) return;
  lines.push_back(text);
  WriteTextLines(fs, kLogFileName, lines, bom);
}

void TWMAction::RaiseError() {
  if (OnError) {
    OnError(this);
  } else if (action_manager_ != nullptr && action_manager_->OnError) {
    action_manager_->OnError(this);
  }
}

std::string TWMAction::Phrase(int n) const {
  return LangPhrase(n, action_manager_ ? action_manager_->rCurrentLanguage() : "EN");
}

}  // namespace quillon
