#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "installer/platform/prompts.h"

namespace quillon {

struct ShownPrompt {
  std::string text;
  std::string title;
  PromptIcon icon = PromptIcon::kNone;
  PromptButtons buttons = PromptButtons::kOk;
};

// Records every message box. Answers come from the queue first, then the fixed answer when
// one is set, else the affirmative one (OK, or Yes for a question).
class RecordingPrompts : public Prompts {
 public:
  PromptAnswer Show(const std::string& text, const std::string& title, PromptIcon icon,
                    PromptButtons buttons) override;

  void SetAnswer(PromptAnswer answer) { answer_ = answer; }
  void QueueAnswer(PromptAnswer answer) { queued_.push_back(answer); }
  const std::vector<ShownPrompt>& shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  std::vector<ShownPrompt> shown_;
  std::deque<PromptAnswer> queued_;
  std::optional<PromptAnswer> answer_;
};

}  // namespace quillon
