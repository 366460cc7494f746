/*
 * Lets controls and the form expose their properties by name, by registering setters with a
 * PropertyTable. Nested values such as a font are exposed as small Published views built on
 * demand. FontView changes one field at a time: it reads the whole font through its getter, edits
 * a copy and writes it back through its setter. StringsView turns a multi-line text into a list of
 * lines.
 */
#include <memory>

#include "installer/ui/control.h"
#include "installer/ui/image_control.h"
#include "installer/ui/published_form.h"
#include "installer/ui/surface.h"
#include "installer/util/lines.h"

namespace quillon::ui {

namespace {

constexpr int kFarthest = kPublishedFarthest;
constexpr int kLargest = kPublishedLargest;
// Font sizes are accepted from 1 to 256.
constexpr int kLargestFont = 256;

class FontView : public Published {
 public:
  FontView(std::function<Font()> get, std::function<void(const Font&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}
  void Publish(PropertyTable& table) override {
    table.Text("Name", [this](const std::string& v) { Change([&](Font& f) { f.face = v; }); });
    table.Integer("Size", 1, kLargestFont, [this](int v) { Change([&](Font& f) { f.size = v; }); });
    table.ColorValue("Color", [this](Color v) { Change([&](Font& f) { f.color = v; }); });
    table.Boolean("Bold", [this](bool v) { Change([&](Font& f) { f.bold = v; }); });
    table.Boolean("Italic", [this](bool v) { Change([&](Font& f) { f.italic = v; }); });
    table.Boolean("Underline", [this](bool v) { Change([&](Font& f) { f.underline = v; }); });
  }

 private:
  // Each write passes a complete Font to the setter. For a control that setter is SetFont, which
  // also runs FontChanged and Invalidate on every single field change.
  template <typename F>
  void Change(F change) {
    Font font = get_();
    change(font);
    set_(font);
  }
  std::function<Font()> get_;
  std::function<void(const Font&)> set_;
};

class StringsView : public Published {
 public:
  explicit StringsView(std::function<void(std::vector<std::string>)> set) : set_(std::move(set)) {}
  void Publish(PropertyTable& table) override {
    // The text is split into lines with SplitLines before the setter receives it.
    table.Text("Text", [this](const std::string& text) { set_(SplitLines(text)); });
  }

 private:
  std::function<void(std::vector<std::string>)> set_;
};

}  // namespace

std::unique_ptr<Published> FontProperties(std::function<Font()> get,
                                          std::function<void(const Font&)> set) {
  return std::make_unique<FontView>(std::move(get), std::move(set));
}

std::unique_ptr<Published> StringsProperties(std::function<void(std::vector<std::string>)> set) {
  return std::make_unique<StringsView>(std::move(set));
}

void Control::Publish(PropertyTable& table) {
  // Positions may be negative down to -kFarthest, while sizes start at 0.
  table.Integer("Left", -kFarthest, kFarthest, [this](int v) { SetLeft(v); });
  table.Integer("Top", -kFarthest, kFarthest, [this](int v) { SetTop(v); });
  table.Integer("Width", 0, kLargest, [this](int v) { SetWidth(v); });
  table.Integer("Height", 0, kLargest, [this](int v) { SetHeight(v); });
  table.Boolean("Visible", [this](bool v) { SetVisible(v); });
  table.Boolean("Enabled", [this](bool v) { SetEnabled(v); });
  table.Text("Hint", [this](const std::string& v) { hint = v; });
  table.Boolean("ShowHint", [this](bool v) { show_hint = v; });
  // Each request builds a fresh font view whose getter and setter capture this control.
  table.Object("Font", [this] {
    return FontProperties([this] { return GetFont(); }, [this](const Font& f) { SetFont(f); });
  });
}

void ImageControl::Publish(PropertyTable& table) {
  Control::Publish(table);
  // The control's own properties come first; ImageControl then adds its picture and layout
  // switches.
  table.PictureValue("Picture", [this](Picture p) { SetPicture(std::move(p)); });
  table.Boolean("AutoSize", [this](bool v) { SetAutoSize(v); });
  table.Boolean("Stretch", [this](bool v) { SetStretch(v); });
  table.Boolean("Center", [this](bool v) { SetCenter(v); });
}

void PublishedForm::Publish(PropertyTable& table) {
  table.Text("Caption", [this](const std::string& v) { form_.SetCaption(v); });
  table.ColorValue("Color", [this](Color v) { form_.GetSurface().SetColor(v); });
  table.PictureValue("Background", [this](Picture p) {
    // Only the picture's bitmap reaches the surface.
    form_.GetSurface().SetBackground(p.bitmap());
  });
}

Published* PublishedForm::OwnedComponent(const std::string& name) {
  // The form's components are looked up by name among the controls on its surface.
  return form_.GetSurface().Find(name);
}

}  // namespace quillon::ui
