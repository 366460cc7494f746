#include <memory>

#include "installer/ui/control.h"
#include "installer/ui/image_control.h"
#include "installer/ui/published_form.h"
#include "installer/ui/surface.h"

namespace quillon::ui {

namespace {

// A control's font as an object property: each change goes back through SetFont, so the
// control repaints and re-measures.
class FontView : public Published {
 public:
  explicit FontView(Control& control) : control_(control) {}
  void Publish(PropertyTable& table) override {
    table.Text("Name", [this](const std::string& v) { Change([&](Font& f) { f.face = v; }); });
    table.Integer("Size", [this](int v) { Change([&](Font& f) { f.size = v; }); });
    table.ColorValue("Color", [this](Color v) { Change([&](Font& f) { f.color = v; }); });
    table.Boolean("Bold", [this](bool v) { Change([&](Font& f) { f.bold = v; }); });
    table.Boolean("Italic", [this](bool v) { Change([&](Font& f) { f.italic = v; }); });
    table.Boolean("Underline", [this](bool v) { Change([&](Font& f) { f.underline = v; }); });
  }

 private:
  template <typename F>
  void Change(F change) {
    Font font = control_.GetFont();
    change(font);
    control_.SetFont(font);
  }
  Control& control_;
};

}  // namespace

void Control::Publish(PropertyTable& table) {
  table.Integer("Left", [this](int v) { SetLeft(v); });
  table.Integer("Top", [this](int v) { SetTop(v); });
  table.Integer("Width", [this](int v) { SetWidth(v); });
  table.Integer("Height", [this](int v) { SetHeight(v); });
  table.Boolean("Visible", [this](bool v) { SetVisible(v); });
  table.Boolean("Enabled", [this](bool v) { SetEnabled(v); });
  table.Text("Hint", [this](const std::string& v) { hint = v; });
  table.Boolean("ShowHint", [this](bool v) { show_hint = v; });
  table.Object("Font", [this] { return std::make_unique<FontView>(*this); });
}

void ImageControl::Publish(PropertyTable& table) {
  Control::Publish(table);
  table.PictureValue("Picture", [this](Picture p) { SetPicture(std::move(p)); });
  table.Boolean("AutoSize", [this](bool v) { SetAutoSize(v); });
  table.Boolean("Stretch", [this](bool v) { SetStretch(v); });
  table.Boolean("Center", [this](bool v) { SetCenter(v); });
}

void PublishedForm::Publish(PropertyTable& table) {
  table.Text("Caption", [this](const std::string& v) { form_.SetCaption(v); });
  table.ColorValue("Color", [this](Color v) { form_.GetSurface().SetColor(v); });
  table.PictureValue("Background", [this](Picture p) {
    form_.GetSurface().SetBackground(p.bitmap());
  });
}

Published* PublishedForm::OwnedComponent(const std::string& name) {
  return form_.GetSurface().Find(name);
}

}  // namespace quillon::ui
