#pragma once
// The package rigs of the engine's tests: packages run through the engine's own components.
#include "installer/game/engine_components.h"
#include "installer/package/testing/edit_rig.h"
#include "installer/package/testing/package_rig.h"
#include "installer/package/testing/package_run.h"

namespace quillon::testing {

using PackageRig = PackageRigFor<EngineComponents>;
using EditRig = EditRigFor<EngineComponents>;

inline RunResult RunInstaller(FakeEnv& fake, const RunOptions& options = {}) {
  return RunInstallerOn<EngineComponents>(fake, options);
}
inline RunResult RunUninstaller(FakeEnv& fake, const RunOptions& options = {}) {
  return RunUninstallerOn<EngineComponents>(fake, options);
}

}  // namespace quillon::testing

namespace quillon::gametest {

using PackageRun = testing::PackageRunFor<EngineComponents>;

}  // namespace quillon::gametest
