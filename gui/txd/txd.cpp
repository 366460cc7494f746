#include "gui/txd/txd.h"

#include <cstring>

namespace txd {
namespace {

constexpr std::uint32_t kStruct = 0x01;
constexpr std::uint32_t kExtension = 0x03;
constexpr std::uint32_t kTextureNative = 0x15;
constexpr std::uint32_t kTextureDictionary = 0x16;

constexpr std::uint32_t kPlatformD3D9 = 9;
constexpr std::uint16_t kDeviceD3D9 = 2;
constexpr std::uint8_t kFilterLinear = 2;
constexpr std::uint8_t kWrapBoth = 0x11;  // u and v addressing: wrap
constexpr std::uint32_t kRasterFormat8888 = 0x0500;
constexpr std::uint32_t kRasterFormatMask = 0x0F00;
constexpr std::uint32_t kRasterFormat888 = 0x0600;
constexpr std::uint32_t kD3DFormatA8R8G8B8 = 21;
constexpr std::uint32_t kD3DFormatX8R8G8B8 = 22;
constexpr std::uint8_t kRasterTypeTexture = 4;
constexpr std::uint8_t kFlagAlpha = 0x01;
constexpr std::uint8_t kFlagCompressed = 0x08;
constexpr std::size_t kChunkHeader = 12;
constexpr std::size_t kNativeHeader = 88;
constexpr std::size_t kNameField = 32;

class Out {
 public:
  explicit Out(std::vector<std::uint8_t>* bytes) : bytes_(bytes) {}
  void U8(std::uint8_t v) { bytes_->push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void Name(const std::string& name) {
    for (std::size_t i = 0; i < kNameField; ++i) U8(i < name.size() ? name[i] : 0);
  }
  // Starts a chunk; its size is filled in by End.
  std::size_t Begin(std::uint32_t type) {
    U32(type);
    const std::size_t at = bytes_->size();
    U32(0);
    U32(kLibraryStamp);
    return at;
  }
  void End(std::size_t at) {
    const std::uint32_t size = static_cast<std::uint32_t>(bytes_->size() - at - 8);
    for (int i = 0; i < 4; ++i) (*bytes_)[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
  }

 private:
  std::vector<std::uint8_t>* bytes_;
};

bool Check(const Texture& texture, std::string* error) {
  if (texture.name.empty() || texture.name.size() > kMaxNameLength) {
    *error = "texture name \"" + texture.name + "\" must be 1 to 31 bytes long";
    return false;
  }
  if (texture.width < 1 || texture.width > 65535 || texture.height < 1 ||
      texture.height > 65535) {
    *error = "texture \"" + texture.name + "\" must be 1 to 65535 pixels each way";
    return false;
  }
  const std::uint64_t expected = static_cast<std::uint64_t>(texture.width) * texture.height * 4;
  if (expected > 0xFFFFFFFFu || texture.rgba.size() != expected) {
    *error = "texture \"" + texture.name + "\" has " + std::to_string(texture.rgba.size()) +
             " bytes of pixels, not " + std::to_string(expected);
    return false;
  }
  return true;
}

void WriteNative(Out& out, const Texture& texture) {
  const std::size_t native = out.Begin(kTextureNative);
  const std::size_t header = out.Begin(kStruct);
  out.U32(kPlatformD3D9);
  out.U8(kFilterLinear);
  out.U8(kWrapBoth);
  out.U16(0);
  out.Name(texture.name);
  out.Name("");
  out.U32(kRasterFormat8888);
  out.U32(kD3DFormatA8R8G8B8);
  out.U16(static_cast<std::uint16_t>(texture.width));
  out.U16(static_cast<std::uint16_t>(texture.height));
  out.U8(32);
  out.U8(1);
  out.U8(kRasterTypeTexture);
  bool has_alpha = false;
  for (std::size_t i = 3; i < texture.rgba.size(); i += 4) has_alpha |= texture.rgba[i] != 255;
  out.U8(has_alpha ? kFlagAlpha : 0);
  out.U32(static_cast<std::uint32_t>(texture.rgba.size()));
  // A8R8G8B8 lies in memory as blue, green, red, alpha.
  for (std::size_t i = 0; i < texture.rgba.size(); i += 4) {
    out.U8(texture.rgba[i + 2]);
    out.U8(texture.rgba[i + 1]);
    out.U8(texture.rgba[i]);
    out.U8(texture.rgba[i + 3]);
  }
  out.End(header);
  out.End(out.Begin(kExtension));
  out.End(native);
}

// Reading: every chunk must lie inside the one that holds it.
struct Chunk {
  std::uint32_t type;
  const std::uint8_t* data;
  std::size_t size;
};

class In {
 public:
  In(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t left() const { return size_ - at_; }
  bool Bytes(std::size_t n, const std::uint8_t** out) {
    if (left() < n) return false;
    *out = data_ + at_;
    at_ += n;
    return true;
  }
  bool U8(std::uint8_t* v) {
    const std::uint8_t* p;
    if (!Bytes(1, &p)) return false;
    *v = p[0];
    return true;
  }
  bool U16(std::uint16_t* v) {
    const std::uint8_t* p;
    if (!Bytes(2, &p)) return false;
    *v = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    return true;
  }
  bool U32(std::uint32_t* v) {
    const std::uint8_t* p;
    if (!Bytes(4, &p)) return false;
    *v = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return true;
  }
  bool Next(Chunk* chunk) {
    std::uint32_t size = 0, stamp = 0;
    if (!U32(&chunk->type) || !U32(&size) || !U32(&stamp)) return false;
    chunk->size = size;
    return Bytes(size, &chunk->data);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

bool Fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

bool ReadNative(const Chunk& native, Texture* texture, std::string* error) {
  In in(native.data, native.size);
  Chunk header;
  if (!in.Next(&header) || header.type != kStruct) {
    return Fail(error, "a texture has no readable header");
  }
  In h(header.data, header.size);
  std::uint32_t platform = 0, raster_format = 0, d3d_format = 0;
  std::uint16_t width = 0, height = 0;
  std::uint8_t depth = 0, levels = 0, raster_type = 0, flags = 0;
  const std::uint8_t* filter;
  const std::uint8_t* name;
  const std::uint8_t* mask;
  if (header.size < kNativeHeader || !h.U32(&platform) || !h.Bytes(4, &filter) ||
      !h.Bytes(kNameField, &name) || !h.Bytes(kNameField, &mask) || !h.U32(&raster_format) ||
      !h.U32(&d3d_format) || !h.U16(&width) || !h.U16(&height) || !h.U8(&depth) ||
      !h.U8(&levels) || !h.U8(&raster_type) || !h.U8(&flags)) {
    return Fail(error, "a texture header is cut short");
  }
  std::size_t name_length = 0;
  while (name_length < kNameField && name[name_length] != 0) ++name_length;
  texture->name.assign(reinterpret_cast<const char*>(name), name_length);
  // Textures are found by name: a dictionary with a nameless one, or one whose name fills the
  // field without its terminating zero, is refused as the writer refuses it.
  if (name_length == 0 || name_length > kMaxNameLength) {
    return Fail(error, "a texture name must be 1 to " + std::to_string(kMaxNameLength) +
                           " bytes long");
  }
  const std::uint32_t format = raster_format & kRasterFormatMask;
  if (platform != kPlatformD3D9 || (format != kRasterFormat8888 && format != kRasterFormat888) ||
      (d3d_format != kD3DFormatA8R8G8B8 && d3d_format != kD3DFormatX8R8G8B8) || depth != 32 ||
      (flags & kFlagCompressed) != 0) {
    return Fail(error, "texture \"" + texture->name +
                           "\" is not an uncompressed 32-bit Direct3D 9 raster");
  }
  if (width == 0 || height == 0 || levels == 0) {
    return Fail(error, "texture \"" + texture->name + "\" has no pixels");
  }
  // Computed wide: on a 32-bit host the product of two 16-bit sides and 4 can wrap.
  std::uint32_t level_size = 0;
  const std::uint8_t* pixels;
  const std::uint64_t expected = static_cast<std::uint64_t>(width) * height * 4;
  if (!h.U32(&level_size) || level_size != expected || !h.Bytes(level_size, &pixels)) {
    return Fail(error, "texture \"" + texture->name + "\" has a cut or mis-sized pixel block");
  }
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(level_size);
  const bool opaque = format == kRasterFormat888 || d3d_format == kD3DFormatX8R8G8B8;
  for (std::size_t i = 0; i < level_size; i += 4) {
    texture->rgba[i] = pixels[i + 2];
    texture->rgba[i + 1] = pixels[i + 1];
    texture->rgba[i + 2] = pixels[i];
    texture->rgba[i + 3] = opaque ? 255 : pixels[i + 3];
  }
  return true;
}

}  // namespace

bool WriteDictionary(const std::vector<Texture>& textures, std::vector<std::uint8_t>* file,
                     std::string* error) {
  if (textures.size() > 65535) return Fail(error, "a dictionary holds at most 65535 textures");
  for (const Texture& texture : textures) {
    if (!Check(texture, error)) return false;
  }
  std::vector<std::uint8_t> bytes;
  Out out(&bytes);
  const std::size_t dictionary = out.Begin(kTextureDictionary);
  const std::size_t header = out.Begin(kStruct);
  out.U16(static_cast<std::uint16_t>(textures.size()));
  out.U16(kDeviceD3D9);
  out.End(header);
  for (const Texture& texture : textures) WriteNative(out, texture);
  out.End(out.Begin(kExtension));
  out.End(dictionary);
  *file = std::move(bytes);
  return true;
}

bool ReadDictionary(const std::uint8_t* data, std::size_t size, std::vector<Texture>* textures,
                    std::string* error) {
  In file(data, size);
  Chunk dictionary;
  if (!file.Next(&dictionary) || dictionary.type != kTextureDictionary) {
    return Fail(error, "not a texture dictionary, or cut short");
  }
  In in(dictionary.data, dictionary.size);
  Chunk header;
  std::uint16_t count = 0;
  if (!in.Next(&header) || header.type != kStruct || header.size < 4) {
    return Fail(error, "the dictionary's header is missing");
  }
  In h(header.data, header.size);
  h.U16(&count);
  std::vector<Texture> read;
  for (std::uint16_t i = 0; i < count; ++i) {
    Chunk native;
    if (!in.Next(&native) || native.type != kTextureNative) {
      return Fail(error, "texture " + std::to_string(i + 1) + " of " + std::to_string(count) +
                             " is missing or cut short");
    }
    Texture texture;
    if (!ReadNative(native, &texture, error)) return false;
    read.push_back(std::move(texture));
  }
  *textures = std::move(read);
  return true;
}

}  // namespace txd
