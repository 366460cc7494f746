/*
 * Shows the link dialog through the platform prompts: message, link text and any trailer on one
 * line, then the link target on the next, with nothing shown without prompts.
 */
#include "installer/game/link_dialog.h"

namespace quillon {

void ShowLinkDialogThroughPrompts(const Env& env, const LinkDialogTexts& texts) {
  if (env.prompts == nullptr) return;
  std::string text = texts.message + " " + texts.link_text;
  if (!texts.trailer.empty()) text += " " + texts.trailer;
  text += "\n" + texts.link_target;
  env.prompts->Show(text, texts.caption, texts.icon, PromptButtons::kOk);
}

}  // namespace quillon
