#include "installer/platform/posix/posix_prompts.h"

#include <cstdio>

namespace quillon {

PromptAnswer PosixPrompts::Show(const std::string& text, const std::string& title,
                                PromptIcon icon, PromptButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  return buttons == PromptButtons::kYesNo ? PromptAnswer::kYes : PromptAnswer::kOk;
}

}  // namespace quillon
