#include "installer/ui/picture.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace quillon::ui {
namespace {

constexpr long long kMaxPixels = 64ll * 1024 * 1024;
// All frames of an animation together: each frame is decoded to the full picture size.
constexpr long long kMaxAnimationPixels = 256ll * 1024 * 1024;

// The PNG without its empty IDAT chunks (the same picture): stb_image copies such a chunk's
// nothing from a buffer it has not made yet. Empty when there is none to drop. A chunk cut short
// ends the walk (the decoder refuses what follows); an empty IDAT cut inside its CRC goes too.
std::vector<std::uint8_t> WithoutEmptyIdat(const std::uint8_t* d, std::size_t n) {
  constexpr std::size_t kSignature = 8, kHead = 8, kCrc = 4;
  std::vector<std::uint8_t> out;
  std::size_t at = kSignature, copied = 0;
  while (at + kHead <= n) {
    const std::uint32_t length = (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) |
                                 (std::uint32_t(d[at + 2]) << 8) | d[at + 3];
    if (length == 0 && std::memcmp(d + at + 4, "IDAT", 4) == 0) {
      out.insert(out.end(), d + copied, d + at);
      copied = std::min(at + kHead + kCrc, n);
    }
    if (length > n - at - kHead || n - at - kHead - length < kCrc) break;
    at += kHead + length + kCrc;
  }
  if (copied != 0) out.insert(out.end(), d + copied, d + n);
  return out;
}

// Counts the frames of a GIF by walking its blocks (header, colour tables, extensions and image
// descriptors with their data sub-blocks); -1 when the structure runs past the data.
long long CountGifFrames(const std::uint8_t* d, std::size_t n) {
  std::size_t pos = 13;
  if (n < pos) return -1;
  if (d[10] & 0x80) pos += 3u * (1u << ((d[10] & 7) + 1));
  auto skip_sub_blocks = [&]() -> bool {
    while (pos < n) {
      std::size_t len = d[pos++];
      if (len == 0) return true;
      pos += len;
    }
    return false;
  };
  long long frames = 0;
  while (pos < n) {
    std::uint8_t block = d[pos++];
    if (block == 0x3B) return frames;
    if (block == 0x21) {
      if (pos >= n) return -1;
      ++pos;  // label
      if (!skip_sub_blocks()) return -1;
    } else if (block == 0x2C) {
      if (pos + 9 > n) return -1;
      std::uint8_t flags = d[pos + 8];
      pos += 9;
      if (flags & 0x80) pos += 3u * (1u << ((flags & 7) + 1));
      ++pos;  // LZW minimum code size
      if (pos > n || !skip_sub_blocks()) return -1;
      ++frames;
    } else {
      return frames;  // stray bytes end the picture, as decoders treat them
    }
  }
  return frames;
}

Bitmap FromRgba(const unsigned char* rgba, int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = b.row(y);
    const unsigned char* in = rgba + std::size_t(y) * std::size_t(w) * 4;
    for (int x = 0; x < w; ++x, in += 4) row[x] = Premultiply(Argb(in[3], in[0], in[1], in[2]));
  }
  return b;
}

}  // namespace

PictureFormat SniffPictureFormat(const std::uint8_t* d, std::size_t n) {
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return PictureFormat::kPng;
  if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) return PictureFormat::kJpeg;
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0))
    return PictureFormat::kGif;
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return PictureFormat::kBmp;
  return PictureFormat::kUnknown;
}

Picture::Picture(Bitmap image) {
  frames_.push_back({std::move(image), 0});
}

const Bitmap& Picture::bitmap() const {
  static const Bitmap kEmpty;
  return frames_.empty() ? kEmpty : frames_[0].image;
}

Bitmap& Picture::bitmap() {
  if (frames_.empty()) frames_.push_back({});
  return frames_[0].image;
}

Status Picture::Decode(const std::uint8_t* data, std::size_t size, Picture* out) {
  PictureFormat format = SniffPictureFormat(data, size);
  if (format == PictureFormat::kUnknown) return Status::Corruption("not a PNG, JPEG, GIF or BMP picture");
  if (size > std::size_t(INT_MAX)) return Status::InvalidArgument("picture too large");
  int len = int(size);
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &comp))
    return Status::Corruption(std::string("damaged picture: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || (long long)w * h > kMaxPixels)
    return Status::InvalidArgument("picture too large");

  Picture result;
  result.format_ = format;
  if (format == PictureFormat::kGif) {
    long long frames_in_file = CountGifFrames(data, size);
    if (frames_in_file < 0) return Status::Corruption("damaged picture: the GIF ends inside a block");
    if (frames_in_file * w * h > kMaxAnimationPixels) return Status::InvalidArgument("animation too large");
    int* delays = nullptr;
    int frames = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(data, len, &delays, &w, &h, &frames, &comp, 4);
    if (pixels == nullptr) return Status::Corruption(std::string("damaged picture: ") + stbi_failure_reason());
    std::size_t frame_bytes = std::size_t(w) * std::size_t(h) * 4;
    for (int i = 0; i < frames; ++i)
      result.frames_.push_back({FromRgba(pixels + frame_bytes * std::size_t(i), w, h),
                                delays != nullptr ? delays[i] : 0});
    stbi_image_free(pixels);
    if (delays != nullptr) stbi_image_free(delays);
    if (result.frames_.empty()) return Status::Corruption("damaged picture: no frames");
  } else {
    std::vector<std::uint8_t> cleaned;
    if (format == PictureFormat::kPng) cleaned = WithoutEmptyIdat(data, size);
    if (!cleaned.empty()) {
      data = cleaned.data();
      len = int(cleaned.size());
    }
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (pixels == nullptr) return Status::Corruption(std::string("damaged picture: ") + stbi_failure_reason());
    result.frames_.push_back({FromRgba(pixels, w, h), 0});
    stbi_image_free(pixels);
  }
  *out = std::move(result);
  return Status::Ok();
}

std::vector<std::uint8_t> EncodePng(const Bitmap& b) {
  std::vector<std::uint8_t> out;
  if (b.empty()) return out;
  std::vector<unsigned char> rgba(std::size_t(b.width()) * std::size_t(b.height()) * 4);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      Color c = b.At(x, y);
      unsigned char* p = &rgba[(std::size_t(y) * std::size_t(b.width()) + std::size_t(x)) * 4];
      p[0] = (unsigned char)RedOf(c);
      p[1] = (unsigned char)GreenOf(c);
      p[2] = (unsigned char)BlueOf(c);
      p[3] = (unsigned char)AlphaOf(c);
    }
  auto sink = [](void* ctx, void* data, int n) {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + n);
  };
  if (!stbi_write_png_to_func(sink, &out, b.width(), b.height(), 4, rgba.data(), b.width() * 4))
    out.clear();
  return out;
}

}  // namespace quillon::ui
