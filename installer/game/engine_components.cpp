#include "installer/game/engine_components.h"

namespace quillon {

EngineComponents::EngineComponents(const Env& env)
    : manager_(std::make_unique<TWMActionManager>(env)) {
  manager_->SetGameName("GTA San Andreas");
  for (TWMAction* component : std::initializer_list<TWMAction*>{
           &WMModDescriptionData, &WMScrinsReader, &WMXTEGData1, &WMCopyAction, &WMActionDelete,
           &WMCustomHeaderData1, &WMUpploaderDescriptionData1, &lblReplaseModel,
           &WMActionGTAInstallSA1, &WMActionGTADeleteSA1, &WMActionGTASettings1,
           &WMActionReplaseString1, &WMRegistry1, &WMSkinData1}) {
    component->wActionManager(manager_.get());
  }
  WMCustomHeaderData1.wXTAGData(&WMXTEGData1);
  WMUpploaderDescriptionData1.wXTAGData(&WMXTEGData1);
}

EngineComponents::~EngineComponents() = default;

}  // namespace quillon
