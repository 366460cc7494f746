#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installer/ui/color.h"
#include "installer/ui/picture.h"
#include "installer/ui/text.h"
#include "installer/util/status.h"

namespace quillon::ui {

class Published;

// What data may make of a control's places, sizes and margins: beyond any screen, yet small
// enough that no control's buffers or coordinates overflow.
inline constexpr int kPublishedFarthest = 16384;
inline constexpr int kPublishedLargest = 4096;

// One property an object publishes by name, so that data (a skin) can set it as text.
struct PublishedProperty {
  enum class Kind { kInteger, kBoolean, kString, kColor, kEnum, kObject, kPicture };
  std::string name;
  Kind kind = Kind::kInteger;
  std::vector<std::string> enum_names;              // kEnum: the names of its values, in order
  int min = INT_MIN, max = INT_MAX;                 // kInteger: the values it accepts
  std::function<void(int)> set_integer;             // kInteger, kBoolean (0/1), kEnum (index)
  std::function<void(Color)> set_color;             // kColor
  std::function<void(const std::string&)> set_text; // kString
  // kObject: a view of the object property whose own properties are published in turn.
  std::function<std::unique_ptr<Published>()> object;
  std::function<void(Picture)> set_picture;         // kPicture
};

// The published properties of one object, in the order it lists them.
class PropertyTable {
 public:
  void Integer(std::string name, std::function<void(int)> set);
  // An integer that accepts only min..max (sizes and places a skin may not blow up).
  void Integer(std::string name, int min, int max, std::function<void(int)> set);
  void Boolean(std::string name, std::function<void(bool)> set);
  void Text(std::string name, std::function<void(const std::string&)> set);
  void ColorValue(std::string name, std::function<void(Color)> set);
  void Enumeration(std::string name, std::vector<std::string> names, std::function<void(int)> set);
  void Object(std::string name, std::function<std::unique_ptr<Published>()> view);
  void PictureValue(std::string name, std::function<void(Picture)> set);

  // Exact match of the name; null when the object publishes nothing by it.
  const PublishedProperty* Find(const std::string& name) const;

 private:
  std::vector<PublishedProperty> properties_;
};

// Something whose properties (and owned components, for a form) can be reached by name.
class Published {
 public:
  virtual ~Published() = default;
  virtual void Publish(PropertyTable& table) = 0;
  // An owned component of that name (a form's controls); none by default.
  virtual Published* OwnedComponent(const std::string& name) { return nullptr; }
};

// A font as an object property: Name, Size, Color, Bold, Italic, Underline. Each change reads
// the font, changes it and hands it back, so its owner repaints and re-measures.
std::unique_ptr<Published> FontProperties(std::function<Font()> get,
                                          std::function<void(const Font&)> set);

// A list of strings as an object property: its Text, one string a line.
std::unique_ptr<Published> StringsProperties(std::function<void(std::vector<std::string>)> set);

// A colour written as a form designer writes it: a name ("clRed") or a number, decimal, "$" or
// "0x" hexadecimal, in the designer's 0x00BBGGRR order. Nothing for anything else.
std::optional<Color> ColorFromText(const std::string& text);

// Sets a plain property from text: numbers for integers (within their range), "true"/"false" for booleans, a value's
// name (or its index) for enumerations, colours by ColorFromText. Text that does not convert is
// refused with a message and the property left unchanged. Object and picture properties are
// not plain and are refused.
Status SetPropertyFromText(const PublishedProperty& property, const std::string& text);
// What SetPropertyFromText would answer, without setting anything.
Status CheckPropertyText(const PublishedProperty& property, const std::string& text);

}  // namespace quillon::ui
