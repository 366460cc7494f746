#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "installer/ui/bitmap.h"

namespace quillon {

class TmiLangManager;

// One language of the main window: its numbered texts, its code, its own name and its flag.
class TmiLang {
 public:
  TmiLang(std::string lang_name, std::string lang_label);
  ~TmiLang();
  TmiLang(const TmiLang&) = delete;
  TmiLang& operator=(const TmiLang&) = delete;

  // Attaches this entry to `manager` under LangName (null detaches it).
  void SetLangManager(TmiLangManager* manager);
  TmiLangManager* LangManager() const { return manager_; }

  void SetLanguageList(std::vector<std::string> lines) { lines_ = std::move(lines); }
  const std::vector<std::string>& LanguageList() const { return lines_; }

  const std::string& LangName() const { return lang_name_; }
  const std::string& LangLabel() const { return lang_label_; }

  void SetLangImage(const ui::Bitmap& image) { image_ = image; }
  const ui::Bitmap& LangImage() const { return image_; }

 private:
  friend class TmiLangManager;
  std::string lang_name_;
  std::string lang_label_;
  std::vector<std::string> lines_;
  ui::Bitmap image_;
  TmiLangManager* manager_ = nullptr;
};

// The window's language: the attached entries in attach order and the current one.
class TmiLangManager {
 public:
  TmiLangManager() = default;
  ~TmiLangManager();
  TmiLangManager(const TmiLangManager&) = delete;
  TmiLangManager& operator=(const TmiLangManager&) = delete;

  // Makes the entry with this code (any letter case) current and raises OnLangChange; false
  // and nothing changed when no attached entry has it.
  bool ChangeLanguage(const std::string& name);

  // Like ChangeLanguage, but an unknown code clears DefaultLanguage and keeps the entry.
  void SetDefaultLanguage(const std::string& name);
  const std::string& DefaultLanguage() const { return default_language_; }

  // Text number i + 1 of the current entry: what follows the line's last "=", with every
  // backslash-n turned into a line feed; empty past the end of the list or without an entry.
  std::string rLng(int i) const;

  // The current entry's flag; null without an entry.
  const ui::Bitmap* LangPicture() const;
  const TmiLang* Current() const { return current_; }

  // The attached entries in the order they were attached.
  std::vector<const TmiLang*> Languages() const;

  std::function<void(const std::string& language_name)> OnLangChange;

 private:
  friend class TmiLang;
  void Attach(TmiLang* entry);
  void Detach(TmiLang* entry);
  TmiLang* Find(const std::string& name) const;

  std::vector<TmiLang*> table_;
  TmiLang* current_ = nullptr;
  std::string default_language_;
};

}  // namespace quillon
