#include "installer/app/lang/window_languages.h"

#include "installer/app/lang/flags.h"
#include "installer/app/lang/window_texts.h"
#include "installer/package/action_manager.h"

namespace quillon {

WindowLanguages::WindowLanguages() {
  LangRUS.SetLanguageList(WindowTexts(WindowLanguage::kRussian));
  LangENG.SetLanguageList(WindowTexts(WindowLanguage::kEnglish));
  LangDE.SetLanguageList(WindowTexts(WindowLanguage::kGerman));
  LangFR.SetLanguageList(WindowTexts(WindowLanguage::kFrench));
  LangRUS.SetLangImage(DrawFlag(WindowLanguage::kRussian));
  LangENG.SetLangImage(DrawFlag(WindowLanguage::kEnglish));
  LangDE.SetLangImage(DrawFlag(WindowLanguage::kGerman));
  LangFR.SetLangImage(DrawFlag(WindowLanguage::kFrench));
  LangRUS.SetLangManager(&miLangManager);
  LangENG.SetLangManager(&miLangManager);
  LangDE.SetLangManager(&miLangManager);
}

void PassLanguageOn(const TmiLangManager& languages, TWMActionManager& actions) {
  actions.wCurrentLanguage(languages.DefaultLanguage());
}

}  // namespace quillon
