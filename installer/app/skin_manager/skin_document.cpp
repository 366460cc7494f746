#include "installer/app/skin_manager/skin_document.h"

#include <charconv>
#include <climits>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

namespace quillon {

namespace {

// The designer's document order matters (a later entry wins), so names keep their order.
using Json = nlohmann::ordered_json;

// The text of a plain value; nothing for objects, arrays, null and the empty string, which
// name a deeper level instead.
std::optional<std::string> PlainText(const Json& value) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s.empty()) return std::nullopt;
    return s;
  }
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

}  // namespace

// Where one level of the document applies: a component or object (or nothing when the name
// matched nothing), or a picture property of `owner`.
struct SkinDocument::Level {
  bool top = false;
  ui::Published* object = nullptr;
  std::function<void(ui::Picture)> set_picture;  // set when the level is a picture
  std::string property;
};

Status CutPNG(const ui::Bitmap& atlas, ui::Picture* picture, const ui::Rect& r) {
  if (r.Width() <= 0 || r.Height() <= 0 || r.left < 0 || r.top < 0 || r.right > atlas.width() ||
      r.bottom > atlas.height()) {
    return Status::InvalidArgument("the rectangle " + std::to_string(r.left) + "," +
                                   std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
                                   std::to_string(r.Height()) + " is not inside the skin atlas (" +
                                   std::to_string(atlas.width()) + "x" +
                                   std::to_string(atlas.height()) + ")");
  }
  *picture = ui::Picture(atlas.Crop(r));
  return Status::Ok();
}

Status SkinDocument::Apply(const std::string& text) {
  Json document = Json::parse(text, nullptr, false);
  if (!document.is_object()) {
    if (on_skin_error_) on_skin_error_();
    return Status::InvalidArgument("the skin document is not a JSON object");
  }
  Level top;
  top.top = true;
  // The whole document is checked before anything is set: a skin applies all or nothing.
  checking_ = true;
  collector_.Clear();
  Status checked = ReadTree(document, top, 0);
  checking_ = false;
  if (!checked.ok()) return checked;
  collector_.Clear();
  return ReadTree(document, top, 0);
}

template <typename J>
Status SkinDocument::ReadTree(const J& level, const Level& here, int depth) {
  if (!level.is_object()) {
    if (on_skin_error_ && !checking_) on_skin_error_();
    return Status::Ok();
  }
  // Deeper than any component, object and property can nest: the document is broken, and its
  // depth must not take the program's stack.
  if (depth >= kMaxDepth) {
    return Status::InvalidArgument("the skin document nests deeper than " +
                                   std::to_string(kMaxDepth) + " levels");
  }
  for (const auto& item : level.items()) {
    const std::string& name = item.key();
    const J& value = item.value();
    if (std::optional<std::string> text = PlainText(value)) {
      // A plain value ends here: it is not a level of its own.
      if (Status s = ApplyPair(here, name, *text); !s.ok()) return s;
      continue;
    }
    Level next;
    next.property = here.property.empty() ? name : here.property + "." + name;
    std::unique_ptr<ui::Published> view;  // an object property's view lives for its level
    if (here.top) {
      next.object = find_ ? find_(name) : nullptr;
    } else if (here.object != nullptr) {
      next.object = here.object->OwnedComponent(name);
      if (next.object == nullptr) {
        ui::PropertyTable table;
        here.object->Publish(table);
        const ui::PublishedProperty* p = table.Find(name);
        if (p != nullptr && p->kind == ui::PublishedProperty::Kind::kObject) {
          collector_.Clear();
          view = p->object();
          next.object = view.get();
        } else if (p != nullptr && p->kind == ui::PublishedProperty::Kind::kPicture) {
          collector_.Clear();
          next.set_picture = p->set_picture;
        }
      }
    }
    if (Status s = ReadTree(value, next, depth + 1); !s.ok()) return s;
  }
  return Status::Ok();
}

Status SkinDocument::ApplyPair(const Level& here, const std::string& name, const std::string& text) {
  if (here.set_picture) return ApplyToPicture(here, name, text);
  if (here.object == nullptr) return Status::Ok();
  ui::PropertyTable table;
  here.object->Publish(table);
  const ui::PublishedProperty* p = table.Find(name);
  if (p == nullptr || p->kind == ui::PublishedProperty::Kind::kObject ||
      p->kind == ui::PublishedProperty::Kind::kPicture) {
    return Status::Ok();
  }
  Status s = checking_ ? ui::CheckPropertyText(*p, text) : ui::SetPropertyFromText(*p, text);
  if (!s.ok() && !here.property.empty()) {
    return Status::InvalidArgument(here.property + ": " + s.message());
  }
  return s;
}

Status SkinDocument::ApplyToPicture(const Level& here, const std::string& name,
                                    const std::string& text) {
  static constexpr const char* kNames[4] = {"left", "top", "width", "height"};
  int slot = -1;
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) slot = i;
  if (slot < 0) return Status::Ok();
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return Status::InvalidArgument("picture " + here.property + ": " + name + " \"" + text +
                                   "\" is not an integer");
  int* fields[4] = {&collector_.left, &collector_.top, &collector_.width, &collector_.height};
  *fields[slot] = value;
  collector_.seen[slot] = true;
  for (bool seen : collector_.seen)
    if (!seen) return Status::Ok();
  const long long right = (long long)collector_.left + collector_.width;
  const long long bottom = (long long)collector_.top + collector_.height;
  if (right > atlas_.width() || bottom > atlas_.height())
    return Status::InvalidArgument("picture " + here.property + ": the rectangle is not inside the skin atlas");
  ui::Picture picture;
  const ui::Rect r = ui::Rect::FromSize(collector_.left, collector_.top, collector_.width,
                                        collector_.height);
  if (Status s = CutPNG(atlas_, &picture, r); !s.ok()) return s;
  if (!checking_) here.set_picture(std::move(picture));
  return Status::Ok();
}

}  // namespace quillon
