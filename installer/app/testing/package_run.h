#pragma once
#include "installer/app/package_components.h"
#include "installer/app/testing/package_rig.h"
#include "installer/package/testing/package_run.h"

namespace quillon::gametest {

using PackageRun = testing::PackageRunFor<PackageComponents>;

}  // namespace quillon::gametest
