#pragma once
#include <string>

namespace quillon {

enum class PromptIcon { kNone, kError, kWarning, kInformation, kQuestion };
enum class PromptButtons { kOk, kOkCancel, kYesNo };
enum class PromptAnswer { kOk, kCancel, kYes, kNo };

// Task-modal message boxes. Callers decide about silence (hosted mode shows nothing).
class Prompts {
 public:
  virtual ~Prompts() = default;
  virtual PromptAnswer Show(const std::string& text, const std::string& title, PromptIcon icon,
                            PromptButtons buttons) = 0;
};

}  // namespace quillon
