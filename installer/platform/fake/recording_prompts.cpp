#include "installer/platform/fake/recording_prompts.h"

namespace quillon {

PromptAnswer RecordingPrompts::Show(const std::string& text, const std::string& title,
                                    PromptIcon icon, PromptButtons buttons) {
  shown_.push_back({text, title, icon, buttons});
  if (!queued_.empty()) {
    const PromptAnswer next = queued_.front();
    queued_.pop_front();
    return next;
  }
  if (answer_) return *answer_;
  return buttons == PromptButtons::kYesNo ? PromptAnswer::kYes : PromptAnswer::kOk;
}

}  // namespace quillon
