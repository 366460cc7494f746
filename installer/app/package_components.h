#pragma once
#include "installer/game/engine_components.h"

namespace quillon {

// The components the installer's window owns: the engine's, whose author and uploader data the
// window's panels show.
class PackageComponents : public EngineComponents {
 public:
  using EngineComponents::EngineComponents;
};

}  // namespace quillon
