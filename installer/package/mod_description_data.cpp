#include "installer/package/mod_description_data.h"

#include <cstring>

#include "installer/package/action_manager.h"
#include "installer/util/byte_reader.h"
#include "installer/util/text.h"

namespace quillon {
namespace {
constexpr const char* kSection = "MOD_DESCRIPTION";
}

TWMModDescriptionData::TWMModDescriptionData() { SetComponentID(format::kModDescription); }

void TWMModDescriptionData::ReadData() {
  TWMActionManager& m = *rActionManager();
  data_stream_.clear();  // a reload (rollback) replaces what an earlier read kept
  if (!m.ReadBlock(fixed_.data(), fixed_.size())) return;
  ByteReader f(fixed_.data(), fixed_.size());
  const std::uint8_t role = f.U8At(format::kV1RoleOffset);
  if (role == format::kRoleInstaller) m.Installator = true;
  if (role == format::kRoleUninstaller) m.Installator = false;

  const std::uint8_t published = f.U8At(format::kV1PublishedOffset);
  m.Published = published != 0;
  m.ModNumber = f.U32At(format::kV1ModNumberOffset);
  m.GameNumber = f.U32At(format::kV1GameNumberOffset);
  m.ModType = f.U32At(format::kV1ModTypeOffset);
  mod_name_ = f.FixedTextAt(format::kV1ModNameOffset, format::kTextFieldSize);

  TSPMemIniFile& store = m.DescriptionStore();
  store.WriteString(kSection, "MOD_NAME", mod_name_);
  store.WriteString(kSection, "PUBLISH", std::to_string(published));
  store.WriteString(kSection, "ID_GAME", std::to_string(m.GameNumber));
  store.WriteString(kSection, "ID_MOD", std::to_string(m.ModNumber));
  store.WriteString(kSection, "TYPE_MOD", std::to_string(m.ModType));
  store.WriteString(kSection, "DEFAULT_PATH",
                    f.FixedTextAt(format::kV1DefaultPathOffset, format::kTextFieldSize));
  store.WriteString(kSection, "UNINSTALL_PATH",
                    f.FixedTextAt(format::kV1UninstallPathOffset, format::kTextFieldSize));

  // The uninstaller written from this block must say "uninstaller".
  if (m.Installator) fixed_[format::kV1RoleOffset] = format::kRoleUninstaller;
  data_stream_.assign(fixed_.begin(), fixed_.end());

  const std::uint32_t length = f.U32At(format::kV1DescriptionLengthOffset);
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
