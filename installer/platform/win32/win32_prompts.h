#pragma once
#include "installer/platform/prompts.h"

namespace quillon {

// Task-modal MessageBoxW.
class Win32Prompts : public Prompts {
 public:
  PromptAnswer Show(const std::string& text, const std::string& title, PromptIcon icon,
                    PromptButtons buttons) override;
};

}  // namespace quillon
