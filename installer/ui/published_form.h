#pragma once
#include <string>

#include "installer/ui/published.h"
#include "installer/ui/window_system.h"

namespace quillon::ui {

// A form as a published component: its controls are its owned components, by name.
class PublishedForm : public Published {
 public:
  explicit PublishedForm(Form& form) : form_(form) {}
  void Publish(PropertyTable& table) override;
  Published* OwnedComponent(const std::string& name) override;

 private:
  Form& form_;
};

}  // namespace quillon::ui
