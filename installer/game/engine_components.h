#pragma once
#include <memory>

#include "installer/actions/copy_action.h"
#include "installer/actions/delete_action.h"
#include "installer/actions/registry_action.h"
#include "installer/actions/replace_string_action.h"
#include "installer/actions/settings_action.h"
#include "installer/actions/tag_panels.h"
#include "installer/actions/xteg_data.h"
#include "installer/game/delete_img.h"
#include "installer/game/install_sa.h"
#include "installer/game/model_replacement.h"
#include "installer/package/action_manager.h"
#include "installer/package/mod_description_data.h"
#include "installer/package/screenshots_reader.h"
#include "installer/package/skin_data.h"
#include "installer/platform/env.h"

namespace quillon {

// The non-visual components of an installer: the action manager with every data block and
// action of a package attached to it, in the window's order. The window, the command line and
// the tests all run packages through one of these.
class EngineComponents {
 public:
  explicit EngineComponents(const Env& env);
  ~EngineComponents();
  EngineComponents(const EngineComponents&) = delete;
  EngineComponents& operator=(const EngineComponents&) = delete;

  TWMActionManager& manager() { return *manager_; }

  TWMModDescriptionData WMModDescriptionData;
  TWMScrinsReader WMScrinsReader;
  TWMXTEGData WMXTEGData1;
  TWMCopyAction WMCopyAction;
  TWMActionDelete WMActionDelete;
  TWMCustomHeaderData WMCustomHeaderData1;
  TWMUpploaderDescriptionData WMUpploaderDescriptionData1;
  TWMReplaseModel lblReplaseModel;
  TWMActionGTAInstallSA WMActionGTAInstallSA1;
  TWMActionGTADeleteSA WMActionGTADeleteSA1;
  TWMActionGTASettings WMActionGTASettings1;
  TWMActionReplaseString WMActionReplaseString1;
  TWMRegistry WMRegistry1;
  // The package's skin block; whoever shows the window applies it (TWMSkinManager).
  TWMSkinData WMSkinData1;

 private:
  // Declared last so it goes first: components only hold pointers to it.
  std::unique_ptr<TWMActionManager> manager_;
};

}  // namespace quillon
