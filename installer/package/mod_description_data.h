#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "installer/package/action.h"
#include "installer/package/format.h"

namespace quillon {

// The mod description block ("V1"): the role of the executable (installer or uninstaller), the
// mod's name, numbers and description, and in an uninstaller the folder it was installed into.
// The panel that shows name and description attaches through OnShowDescription.
class TWMModDescriptionData : public TWMAction {
 public:
  TWMModDescriptionData();

  void ReadData() override;
  void GetData(void* buffer) override;
  std::uint32_t GetDataSize() override;

  const std::string& ModName() const { return mod_name_; }
  const std::string& Description() const { return description_; }
  // Raised after a successful read while Visible and the run has not failed.
  std::function<void(TWMModDescriptionData&)> OnShowDescription;

 private:
  std::array<std::uint8_t, format::kV1FixedSize> fixed_{};
  std::string mod_name_;
  std::string description_;
};

}  // namespace quillon
