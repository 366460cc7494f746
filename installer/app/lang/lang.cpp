/*
 * TmiLang entries attach themselves to a TmiLangManager. The manager keeps a table of entries,
 * matched case-insensitively by LangName, and a current entry. An entry detaches itself when
 * destroyed, and the manager clears each entry's manager_ pointer when it is destroyed. rLng
 * returns the text of line i of the current entry's list.
 */
#include "installer/app/lang/lang.h"

#include <algorithm>

#include "installer/util/text.h"

namespace quillon {

TmiLang::TmiLang(std::string lang_name, std::string lang_label)
    : lang_name_(std::move(lang_name)), lang_label_(std::move(lang_label)) {}

TmiLang::~TmiLang() { SetLangManager(nullptr); }

void TmiLang::SetLangManager(TmiLangManager* manager) {
  // Setting the same manager again does nothing. Moving to another manager detaches the entry from
  // the old one first.
  if (manager == manager_) return;
  if (manager_ != nullptr) manager_->Detach(this);
  manager_ = manager;
  if (manager_ != nullptr) manager_->Attach(this);
}

TmiLangManager::~TmiLangManager() {
  for (TmiLang* entry : table_) entry->manager_ = nullptr;
}

void TmiLangManager::Attach(TmiLang* entry) {
  // A second entry under a code already taken replaces the first in its place.
  for (TmiLang*& slot : table_) {
    if (EqualsIgnoreCase(slot->LangName(), entry->LangName())) {
      if (current_ == slot) current_ = entry;
      // The replaced entry no longer points at this manager, and current_ moves to the newcomer if
      // it was current.
      slot->manager_ = nullptr;
      slot = entry;
      return;
    }
  }
  table_.push_back(entry);
}

void TmiLangManager::Detach(TmiLang* entry) {
  table_.erase(std::remove(table_.begin(), table_.end(), entry), table_.end());
  if (current_ == entry) current_ = nullptr;
}

TmiLang* TmiLangManager::Find(const std::string& name) const {
  for (TmiLang* entry : table_) {
    if (EqualsIgnoreCase(entry->LangName(), name)) return entry;
  }
  return nullptr;
}

bool TmiLangManager::ChangeLanguage(const std::string& name) {
  TmiLang* entry = Find(name);
  if (entry == nullptr) return false;
  current_ = entry;
  // The default is stored in the entry's own spelling, while OnLangChange receives the name as it
  // was passed.
  default_language_ = entry->LangName();
  if (OnLangChange) OnLangChange(name);
  return true;
}

void TmiLangManager::SetDefaultLanguage(const std::string& name) {
  // A name that matches no entry clears the default.
  if (!ChangeLanguage(name)) default_language_.clear();
}

std::string TmiLangManager::rLng(int i) const {
  if (current_ == nullptr || i < 0) return {};
  const std::vector<std::string>& lines = current_->LanguageList();
  if (static_cast<std::size_t>(i) >= lines.size()) return {};
  const std::string& line = lines[static_cast<std::size_t>(i)];
  // Only the text after the last '=' is used: "k=a=b" yields "b", and a line with no '=' is used
  // whole.
  const std::size_t equals = line.rfind('=');
  const std::string_view text =
      equals == std::string::npos ? std::string_view(line) : std::string_view(line).substr(equals + 1);
  std::string result;
  result.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    // A backslash followed by 'n' becomes a newline, so "Line\nTwo" yields two lines. A lone
    // trailing backslash is kept as it is.
    if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == 'n') {
      result += '\n';
      ++k;
    } else {
      result += text[k];
    }
  }
  return result;
}

const ui::Bitmap* TmiLangManager::LangPicture() const {
  return current_ == nullptr ? nullptr : &current_->LangImage();
}

std::vector<const TmiLang*> TmiLangManager::Languages() const {
  return std::vector<const TmiLang*>(table_.begin(), table_.end());
}

}  // namespace quillon
