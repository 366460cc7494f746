#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/package/action.h"

namespace quillon {

// The skin block ("V7") as the package carries it: an atlas picture (PNG bytes) and a JSON
// document that names the window's components to re-skin. Plain data: applying it to controls
// is the application's work, told of each record read through OnRead.
class TWMSkinData : public TWMAction {
 public:
  TWMSkinData();

  void ReadData() override;
  void GetData(void* buffer) override;
  std::uint32_t GetDataSize() override;

  const std::vector<std::uint8_t>& AtlasPng() const { return atlas_png_; }
  const std::string& Json() const { return json_; }
  // A whole record was read (a damaged one leaves this false and raises no OnRead).
  bool Loaded() const { return loaded_; }

  // A whole record was read.
  std::function<void(const TWMSkinData& skin)> OnRead;

 private:
  std::vector<std::uint8_t> atlas_png_;
  std::string json_;
  bool loaded_ = false;
};

}  // namespace quillon
