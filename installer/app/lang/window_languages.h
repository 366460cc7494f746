#pragma once
#include "installer/app/lang/lang.h"

namespace quillon {

class TWMActionManager;

// The main window's language components: the manager with Russian, English and German attached
// in that order (the picker's row order), and French, which carries only part of the texts and
// is kept unattached so it is never offered.
class WindowLanguages {
 public:
  WindowLanguages();

  TmiLangManager miLangManager;
  TmiLang LangRUS{"RU", "Русский"};
  TmiLang LangENG{"EN", "English"};
  TmiLang LangDE{"DE", "Deutsch"};
  TmiLang LangFR{"FR", "Française"};
};

// Hands the window's current language to the action manager, which switches the texts of every
// action and data block with it.
void PassLanguageOn(const TmiLangManager& languages, TWMActionManager& actions);

}  // namespace quillon
