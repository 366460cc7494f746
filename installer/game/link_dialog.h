#pragma once
#include <functional>
#include <string>

#include "installer/platform/env.h"
#include "installer/platform/prompts.h"

namespace quillon {

// A message box with a link (the missing Skin Selector): the message, the link, then the
// trailer. The window supplies a dialog with a clickable link through OnShowLinkDialog; without
// one the platform's message box shows the texts with the address, and nothing is opened.
struct LinkDialogTexts {
  std::string message;
  std::string trailer;
  std::string caption;
  std::string link_text;
  std::string link_target;
  PromptIcon icon = PromptIcon::kError;
};

using TLinkDialogEvent = std::function<void(const LinkDialogTexts& texts)>;

void ShowLinkDialogThroughPrompts(const Env& env, const LinkDialogTexts& texts);

}  // namespace quillon
