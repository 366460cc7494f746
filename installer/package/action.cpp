/*
 * Implements what every package component shares. Attaching to a manager registers the component
 * by its record letter and, on a first attach, empties an existing install log. ChDirToGame makes
 * the game folder or an environment folder the current one. SetLog appends a line to the log,
 * RaiseError routes an error to a handler, and Phrase looks text up in the manager's language. The
 * log is only emptied or extended when the file already exists; nothing here creates it.
 */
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
  // Read before the pointer is replaced. Detaching (null) and attaching again counts as a first
  // attach, so the log is emptied again.
  const bool first_attach = action_manager_ == nullptr;
  action_manager_ = manager;
  if (manager == nullptr) return;
  if (first_attach) {
    // A fresh component starts a fresh install log, when the user keeps one.
    FileSystem& fs = *manager->env().files;
    if (fs.FileExists(kLogFileName)) WriteTextLines(fs, kLogFileName, {}, false);
  }
  // A component whose letter is neither, such as one without a record (letter 0), stays
  // unregistered.
  if (record_key_.letter == format::kDataBlockLetter) manager->AddAction(this, true);
  else if (record_key_.letter == format::kActionLetter) manager->AddAction(this, false);
}

std::string TWMAction::ChDirToGame(const std::string& folder_name, bool make_missing) {
  TWMActionManager& m = *action_manager_;
  FileSystem& fs = *m.env().files;
  // The entry has an empty path for "" or any unknown name, and also when the documents folder is
  // unknown, so all of these fall back to the game folder.
  const EnVarEntry entry = m.EnVarPath(folder_name);
  if (entry.path.empty()) {
    fs.SetCurrentDirectory(m.rGamePath());
    return "";
  }
  const std::string folder = path::WithoutTrailingSeparator(entry.path);
  if (!fs.DirectoryExists(folder)) {
    // The current directory is left as it was; the caller still gets the path it would have used.
    if (!make_missing) return folder;
    // A folder that cannot be made fails the write into it, with that action's error.
    (void)m.RelativeForceDir(folder);
  }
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
  // An unreadable log drops the line; the BOM flag read here is written back, so the file keeps
  // its marker.
  if (!ReadTextLines(fs, kLogFileName, &lines, &bom)) return;
  lines.push_back(text);
  WriteTextLines(fs, kLogFileName, lines, bom);
}

void TWMAction::RaiseError() {
  // The component's own handler wins over the manager's.
  if (OnError) {
    OnError(this);
  } else if (action_manager_ != nullptr && action_manager_->OnError) {
    action_manager_->OnError(this);
  }
}

std::string TWMAction::Phrase(int n) const {
  // "EN" when the component is not attached.
  return LangPhrase(n, action_manager_ ? action_manager_->rCurrentLanguage() : "EN");
}

}  // namespace quillon
