#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "installer/package/action.h"

namespace quillon {

// One screenshot as the package carries it: its kind (1 JPEG, 2 BMP, 3 GIF, 4 PNG) and the
// picture file's bytes. Decoding is the window's business.
struct ScreenshotPicture {
  std::uint8_t kind = 0;
  std::vector<std::uint8_t> bytes;
};

// The screenshots block ("V2"). Keeps every byte it read, so the uninstaller shows the same
// pictures, and hands each picture of a known kind to OnScrinLoad in record order.
class TWMScrinsReader : public TWMAction {
 public:
  TWMScrinsReader();

  void ReadData() override;
  void GetData(void* buffer) override;
  std::uint32_t GetDataSize() override;

  std::function<void(const ScreenshotPicture& image, int index)> OnScrinLoad;
};

}  // namespace quillon
