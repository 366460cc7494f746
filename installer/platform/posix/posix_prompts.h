#pragma once
#include "installer/platform/prompts.h"

namespace quillon {

// No message boxes on the console: "title: text" goes to stderr and the answer is the
// affirmative one (OK, or Yes for a question).
class PosixPrompts : public Prompts {
 public:
  PromptAnswer Show(const std::string& text, const std::string& title, PromptIcon icon,
                    PromptButtons buttons) override;
};

}  // namespace quillon
