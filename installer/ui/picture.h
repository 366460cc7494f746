#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "installer/ui/bitmap.h"
#include "installer/util/status.h"

namespace quillon::ui {

enum class PictureFormat { kUnknown, kPng, kJpeg, kGif, kBmp };

// The format named by a file's first bytes.
PictureFormat SniffPictureFormat(const std::uint8_t* data, std::size_t size);

// A decoded picture: one frame, or every frame of an animated GIF with its delay.
class Picture {
 public:
  struct Frame {
    Bitmap image;
    int delay_ms = 0;
  };

  Picture() = default;
  explicit Picture(Bitmap image);

  // Decodes PNG, JPEG, GIF (all frames) or BMP; anything else, damaged data or a picture larger
  // than 16384 pixels a side (or 64 M pixels) is refused with a message and `out` unchanged.
  static Status Decode(const std::uint8_t* data, std::size_t size, Picture* out);
  static Status Decode(const std::vector<std::uint8_t>& bytes, Picture* out) {
    return Decode(bytes.data(), bytes.size(), out);
  }

  bool empty() const { return frames_.empty() || frames_[0].image.empty(); }
  int width() const { return empty() ? 0 : frames_[0].image.width(); }
  int height() const { return empty() ? 0 : frames_[0].image.height(); }
  PictureFormat format() const { return format_; }
  // The first frame (the still picture); an empty bitmap for an empty picture.
  const Bitmap& bitmap() const;
  Bitmap& bitmap();
  const std::vector<Frame>& frames() const { return frames_; }
  void AddFrame(Bitmap image, int delay_ms) { frames_.push_back({std::move(image), delay_ms}); }

 private:
  std::vector<Frame> frames_;
  PictureFormat format_ = PictureFormat::kUnknown;
};

// PNG bytes of a bitmap (straight alpha, RGBA); empty on failure.
std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap);

}  // namespace quillon::ui
