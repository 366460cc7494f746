#pragma once
#include <functional>
#include <memory>
#include <string>

#include "installer/controls/sp_label.h"
#include "installer/controls/stech_button.h"
#include "installer/game/link_dialog.h"
#include "installer/skin/default_skin.h"
#include "installer/ui/window_system.h"

namespace quillon {

class PackageComponents;

// Where the parts of a link box go (client coordinates).
struct LinkBoxLayout {
  ui::Size client;
  ui::Rect title, icon, message, link, trailer, button;
};

// A message box laid out around its message with the link and the trailer after it: the
// message sits 8 pixels lower than in a plain box and the other two share its top; the link
// starts one character width (of the link's first character) after the message, the trailer
// one such width after the link; the box is wider than the plain box by the link's and the
// trailer's widths, and its button is centred.
LinkBoxLayout LayOutLinkBox(ui::TextRenderer& text, const ui::Font& font, const LinkDialogTexts& texts,
                            int button_height);

// The box itself: the caption in its title strip, the icon, the three texts and "Ok". A click
// on the link raises OnLink with the link's target; "Ok", Enter or Escape closes the box.
class LinkBox {
 public:
  LinkBox(ui::WindowSystem& windows, ui::Form* owner, const skin::DefaultSkin& skin,
          const LinkDialogTexts& texts);

  // Shows the box modally, centred on `area`.
  int ShowModal(const ui::Rect& area);

  ui::Form& form() { return *form_; }
  const LinkBoxLayout& layout() const { return layout_; }
  const LinkDialogTexts& texts() const { return texts_; }

  controls::WTSPLabel* lblCaption = nullptr;
  controls::WTSPLabel* lblMessage = nullptr;
  controls::WTSPLabel* lblLink = nullptr;
  controls::WTSPLabel* lblTrailer = nullptr;
  controls::WTSPStechButton* btnOk = nullptr;

  std::function<void(const std::string& target)> OnLink;

 private:
  std::unique_ptr<ui::Form> form_;
  LinkDialogTexts texts_;
  LinkBoxLayout layout_;
};

// The package's link dialogs (the missing Skin Selector, when a model is chosen and when the
// archive import meets it) shown as link boxes centred on the main window, above the picker
// while it is open; a click on the link opens it through the component that asked.
void ShowLinkDialogsInBoxes(ui::WindowSystem& windows, const skin::DefaultSkin& skin, ui::Form& main,
                            ui::Form* picker, PackageComponents& components);

}  // namespace quillon
