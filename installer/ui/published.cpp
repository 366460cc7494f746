#include "installer/ui/published.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace quillon::ui {

namespace {

PublishedProperty Named(std::string name, PublishedProperty::Kind kind) {
  PublishedProperty p;
  p.name = std::move(name);
  p.kind = kind;
  return p;
}

// Decimal with an optional sign, or "$"/"0x" hexadecimal; the whole text must be the number.
std::optional<std::int64_t> ParseNumber(const std::string& text) {
  std::string_view s = text;
  int base = 10;
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (error != std::errc() || end != s.data() + s.size() || value > 0xFFFFFFFFull)
    return std::nullopt;
  return negative ? -std::int64_t(value) : std::int64_t(value);
}

struct NamedColor {
  const char* name;
  std::uint32_t designer;  // 0x00BBGGRR
};

constexpr NamedColor kColorNames[] = {
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},
    {"clOlive", 0x008080},   {"clNavy", 0x800000},   {"clPurple", 0x800080},
    {"clTeal", 0x808000},    {"clGray", 0x808080},   {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},     {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},   {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},   {"clMedGray", 0xA4A0A0},
};

}  // namespace

void PropertyTable::Integer(std::string name, std::function<void(int)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kInteger);
  p.set_integer = std::move(set);
  properties_.push_back(std::move(p));
}

void PropertyTable::Integer(std::string name, int min, int max, std::function<void(int)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kInteger);
  p.min = min;
  p.max = max;
  p.set_integer = std::move(set);
  properties_.push_back(std::move(p));
}

void PropertyTable::Boolean(std::string name, std::function<void(bool)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kBoolean);
  p.set_integer = [set = std::move(set)](int v) { set(v != 0); };
  properties_.push_back(std::move(p));
}

void PropertyTable::Text(std::string name, std::function<void(const std::string&)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kString);
  p.set_text = std::move(set);
  properties_.push_back(std::move(p));
}

void PropertyTable::ColorValue(std::string name, std::function<void(Color)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kColor);
  p.set_color = std::move(set);
  properties_.push_back(std::move(p));
}

void PropertyTable::Enumeration(std::string name, std::vector<std::string> names,
                                std::function<void(int)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kEnum);
  p.enum_names = std::move(names);
  p.set_integer = std::move(set);
  properties_.push_back(std::move(p));
}

void PropertyTable::Object(std::string name, std::function<std::unique_ptr<Published>()> view) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kObject);
  p.object = std::move(view);
  properties_.push_back(std::move(p));
}

void PropertyTable::PictureValue(std::string name, std::function<void(Picture)> set) {
  PublishedProperty p = Named(std::move(name), PublishedProperty::Kind::kPicture);
  p.set_picture = std::move(set);
  properties_.push_back(std::move(p));
}

const PublishedProperty* PropertyTable::Find(const std::string& name) const {
  for (const PublishedProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

std::optional<Color> ColorFromText(const std::string& text) {
  for (const NamedColor& c : kColorNames)
    if (text == c.name) return FromDesignerColor(c.designer);
  std::optional<std::int64_t> n = ParseNumber(text);
  // Negative values name system colours, which a skin cannot rely on.
  if (!n || *n < 0 || *n > 0xFFFFFF) return std::nullopt;
  return FromDesignerColor(std::uint32_t(*n));
}

Status SetPropertyFromText(const PublishedProperty& property, const std::string& text) {
  using Kind = PublishedProperty::Kind;
  const std::string where = "property " + property.name + ": ";
  switch (property.kind) {
    case Kind::kInteger: {
      std::optional<std::int64_t> n = ParseNumber(text);
      if (!n || *n < INT32_MIN || *n > INT32_MAX)
        return Status::InvalidArgument(where + "\"" + text + "\" is not an integer");
      if (*n < property.min || *n > property.max)
        return Status::InvalidArgument(where + text + " is outside " + std::to_string(property.min) +
                                       ".." + std::to_string(property.max));
      property.set_integer(int(*n));
      return Status::Ok();
    }
    case Kind::kBoolean:
      if (text == "true" || text == "True") property.set_integer(1);
      else if (text == "false" || text == "False") property.set_integer(0);
      else return Status::InvalidArgument(where + "\"" + text + "\" is not true or false");
      return Status::Ok();
    case Kind::kString:
      property.set_text(text);
      return Status::Ok();
    case Kind::kColor: {
      std::optional<Color> c = ColorFromText(text);
      if (!c) return Status::InvalidArgument(where + "\"" + text + "\" is not a colour");
      property.set_color(*c);
      return Status::Ok();
    }
    case Kind::kEnum: {
      for (std::size_t i = 0; i < property.enum_names.size(); ++i)
        if (property.enum_names[i] == text) {
          property.set_integer(int(i));
          return Status::Ok();
        }
      std::optional<std::int64_t> n = ParseNumber(text);
      if (n && *n >= 0 && std::size_t(*n) < property.enum_names.size()) {
        property.set_integer(int(*n));
        return Status::Ok();
      }
      return Status::InvalidArgument(where + "\"" + text + "\" is not one of its values");
    }
    case Kind::kObject:
    case Kind::kPicture:
      break;
  }
  return Status::InvalidArgument(where + "an object is not set from text");
}

Status CheckPropertyText(const PublishedProperty& property, const std::string& text) {
  PublishedProperty unset = property;
  unset.set_integer = [](int) {};
  unset.set_color = [](Color) {};
  unset.set_text = [](const std::string&) {};
  return SetPropertyFromText(unset, text);
}

}  // namespace quillon::ui
