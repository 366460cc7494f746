/*
 * Two description panels load author and uploader details from the XTags section of the manager's
 * description store and copy them into their own sections of that store. Each constructor sets the
 * phrase lists per language. LoadXtags needs an action manager and calls OnRefresh only while the
 * panel is visible and a handler is set.
 */
#include "installer/actions/tag_panels.h"

#include <algorithm>

#include "installer/package/action_manager.h"
#include "installer/package/lang_source.h"

namespace quillon {

TWMCustomHeaderData::TWMCustomHeaderData() {
  SetLangList(MakeLangList({
      {"ru", {"Автор:", "Email:", "Сайт автора:", "Добавил:"}},
      {"en", {"Autor:", "Email:", "Web Site to Autor:", "Uploader:"}},
      {"fr", {"Auteur:", "Email:", "Site:", "Mis a jour par:"}},
      {"de", {"Der Autor:", "Email:", "Seite:", "Uploader:"}},
  }));
}

// Both label offsets are clamped to 4..30, so 2 becomes 4 and 50 becomes 30.
void TWMCustomHeaderData::wTopFirstLabel(int value) { top_first_label_ = std::clamp(value, 4, 30); }
void TWMCustomHeaderData::wLeftFirstLabel(int value) {
  left_first_label_ = std::clamp(value, 4, 30);
}

void TWMCustomHeaderData::LoadXtags() {
  TSPMemIniFile& store = rActionManager()->DescriptionStore();
  // XTags keys 3, 2 and 1 hold name, mail and web; they are written back under AUTOR_DESCRIPTION
  // even when empty.
  autor_name_ = store.ReadString("XTags", "3", "");
  email_ = store.ReadString("XTags", "2", "");
  web_ = store.ReadString("XTags", "1", "");
  store.WriteString("AUTOR_DESCRIPTION", "AUTOR_NAME", autor_name_);
  store.WriteString("AUTOR_DESCRIPTION", "AUTOR_WEB", web_);
  store.WriteString("AUTOR_DESCRIPTION", "AUTOR_MAIL", email_);
  if (Visible && OnRefresh) OnRefresh(*this);
}

TWMUpploaderDescriptionData::TWMUpploaderDescriptionData() {
  SetLangList(MakeLangList({
      {"ru", {"Добавил:"}},
      {"en", {"Uploader:"}},
      {"fr", {"Mis a jour par:"}},
      {"de", {"Uploader:"}},
  }));
}

void TWMUpploaderDescriptionData::LoadXtags() {
  TSPMemIniFile& store = rActionManager()->DescriptionStore();
  uploader_name_ = store.ReadString("XTags", "4", "");
  store.WriteString("UPLOADER_DESCRIPTION", "UPLOADER_NAME", uploader_name_);
  if (Visible && OnRefresh) OnRefresh(*this);
}

}  // namespace quillon
