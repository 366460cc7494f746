#pragma once
#include "installer/app/package_components.h"
#include "installer/app/testing/package_rig.h"
#include "installer/package/testing/edit_rig.h"

namespace quillon::testing {

using EditRig = EditRigFor<PackageComponents>;

}  // namespace quillon::testing
