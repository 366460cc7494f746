/*
 * Couples a surface focus place to a native edit: the edit's focus pulls the surface focus here,
 * and this place's focus moves the keyboard.
 */
#include "installer/ui/edit_stop.h"

namespace quillon::ui {

EditStop::EditStop(Edit& edit) : edit_(edit) {}

bool EditStop::TakesFocus() const {
  return Control::TakesFocus() && edit_.Visible() && edit_.Enabled();
}

void EditStop::Placed() {
  edit_.OnFocus = [this] {
    if (Host() != nullptr) Host()->SetFocus(this);
  };
}

void EditStop::FocusChanged(bool focused) {
  if (focused && !edit_.HasFocus()) edit_.Focus();
  if (!focused && edit_.HasFocus()) edit_.Unfocus();
}

}  // namespace quillon::ui
