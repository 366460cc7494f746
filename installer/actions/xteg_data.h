#pragma once
#include <cstdint>
#include <vector>

#include "installer/package/action.h"

namespace quillon {

class TWMXTEGData;

// Base of the panels that show tags (author, uploader). They carry no records of their own.
class TWMXTagAction : public TWMAction {
 public:
  TWMXTagAction() { SetComponentID({}); }
  // Registers this panel with the tag block it takes its tags from.
  void wXTAGData(TWMXTEGData* data);
  TWMXTEGData* rXTAGData() const { return xtag_data_; }

 private:
  TWMXTEGData* xtag_data_ = nullptr;
};

// The tags block ("V3"): numbered tags (author, e-mail, site, uploader, the model a mod was
// built for) read into the description store's section "XTags", and written back into the
// uninstaller with the values the store holds then, so a choice made during the run reaches it.
class TWMXTEGData : public TWMAction {
 public:
  TWMXTEGData();

  void ReadData() override;
  void GetData(void* buffer) override;
  std::uint32_t GetDataSize() override;

  void AddXtagControl(TWMAction* panel) { panels_.push_back(panel); }

 private:
  std::vector<std::uint8_t> Rebuild();
  std::vector<TWMAction*> panels_;
};

}  // namespace quillon
