#pragma once
// The package rigs of the application's tests: packages run through the window's components.
#include "installer/app/package_components.h"
#include "installer/package/testing/package_rig.h"

namespace quillon::testing {

using PackageRig = PackageRigFor<PackageComponents>;

}  // namespace quillon::testing
