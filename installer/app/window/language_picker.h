#pragma once
#include <memory>
#include <vector>

#include "installer/app/lang/lang.h"
#include "installer/ui/color.h"
#include "installer/ui/window_system.h"

namespace quillon {

namespace controls {
class TSPLabel;
}
namespace ui {
class ImageControl;
}

// The small window that asks for the language: one row per offered language, its flag and its
// own name; a click on either picks it and closes the window.
class TfrmLanguage {
 public:
  static constexpr int kRowHeight = 24;
  static constexpr ui::Color kBackground = ui::FromDesignerColor(3618615);
  static constexpr ui::Color kTextColor = ui::FromDesignerColor(16185078);

  // `frame` is the colour of the main window's mod name. With an `owner` (the main window) the
  // picker stays above it and the owner takes no input while it is open; without one (the
  // first start, before the main window shows) it is kept above every other window.
  TfrmLanguage(ui::WindowSystem& windows, TmiLangManager& languages, ui::Color frame,
               ui::Form* owner = nullptr);
  ~TfrmLanguage();

  // Shows the picker centred on `area` until a language is picked or it is closed; the current
  // language stays when it is closed without a pick. True when a language was picked.
  bool Choose(const ui::Rect& area);

  ui::Form& form() { return *form_; }
  const std::vector<ui::ImageControl*>& Flags() const { return flags_; }
  const std::vector<controls::TSPLabel*>& Labels() const { return labels_; }

 private:
  void Pick(const std::string& code);

  TmiLangManager& languages_;
  std::unique_ptr<ui::Form> form_;
  std::vector<ui::ImageControl*> flags_;
  std::vector<controls::TSPLabel*> labels_;
  bool picked_ = false;
};

}  // namespace quillon
