#include "installer/package/mod_description_data.h"

#include <cstring>

#include "installer/package/action_manager.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {
constexpr const char* kSection = "MOD_DESCRIPTION";
}

TWMModDescriptionData::TWMModDescriptionData() { SetComponentID("V1"); }

void TWMModDescriptionData::ReadData() {
  TWMActionManager& m = *rActionManager();
  data_stream_.clear();  // a reload (rollback) replaces what an earlier read kept
  if (!m.ReadBlock(fixed_.data(), fixed_.size())) return;
  const std::uint8_t* f = fixed_.data();
  if (f[format::kV1RoleOffset] == format::kRoleInstaller) m.Installator = true;
  if (f[format::kV1RoleOffset] == format::kRoleUninstaller) m.Installator = false;

  m.Published = f[format::kV1PublishedOffset] != 0;
  m.ModNumber = LoadU32(f + format::kV1ModNumberOffset);
  m.GameNumber = LoadU32(f + format::kV1GameNumberOffset);
  m.ModType = LoadU32(f + format::kV1ModTypeOffset);
  mod_name_ = FixedFieldText(f + format::kV1ModNameOffset, format::kTextFieldSize);

  TSPMemIniFile& store = m.DescriptionStore();
  store.WriteString(kSection, "MOD_NAME", mod_name_);
  store.WriteString(kSection, "PUBLISH", std::to_string(f[format::kV1PublishedOffset]));
  store.WriteString(kSection, "ID_GAME", std::to_string(m.GameNumber));
  store.WriteString(kSection, "ID_MOD", std::to_string(m.ModNumber));
  store.WriteString(kSection, "TYPE_MOD", std::to_string(m.ModType));
  store.WriteString(kSection, "DEFAULT_PATH",
                    FixedFieldText(f + format::kV1DefaultPathOffset, format::kTextFieldSize));
  store.WriteString(kSection, "UNINSTALL_PATH",
                    FixedFieldText(f + format::kV1UninstallPathOffset, format::kTextFieldSize));

  // The uninstaller written from this block must say "uninstaller".
  if (m.Installator) fixed_[format::kV1RoleOffset] = format::kRoleUninstaller;
  data_stream_.assign(fixed_.begin(), fixed_.end());

  const std::uint32_t length = LoadU32(f + format::kV1DescriptionLengthOffset);
  description_.clear();
  if (length > 0) {
    std::vector<std::uint8_t> text(length);
    if (!m.ReadBlock(text.data(), text.size())) return;
    data_stream_.insert(data_stream_.end(), text.begin(), text.end());
    description_.assign(text.begin(), text.end());
    store.WriteBinary(kSection, "DESCRIPTION", text);
    m.DescriptionText = description_;
  }
  if (Visible && !m.Failed() && OnShowDescription) OnShowDescription(*this);
}

void TWMModDescriptionData::GetData(void* buffer) {
  WriteFixedField(fixed_.data() + format::kV1UninstallPathOffset, format::kTextFieldSize,
                  rActionManager()->rGamePath());
  std::memcpy(data_stream_.data(), fixed_.data(), fixed_.size());
  std::memcpy(buffer, data_stream_.data(), data_stream_.size());
}

std::uint32_t TWMModDescriptionData::GetDataSize() {
  return static_cast<std::uint32_t>(data_stream_.size());
}

}  // namespace quillon
