#pragma once
#include <string>

#include "installer/app/package_components.h"
#include "installer/app/pages/main_pages.h"
#include "installer/controls/page_graphic_control.h"

namespace quillon {

// What the package's data blocks give the welcome page, in `language` (a code such as "EN";
// the panels' captions come from the blocks' phrase lists).
DescriptionPanels PanelsFromPackage(PackageComponents& components, const std::string& language);

// The model-replacement block as the package's block shows it now. With the model picker's
// pages the chosen model's picture is prepared as the picker shows it (on its background).
ModelBlock ModelBlockFromPackage(const TWMReplaseModel& block,
                                 const controls::WTSPPageGraphicControl* picker = nullptr);

// Hands every screenshot the package's screenshot block reads to the pages' strip: a picture
// that cannot be decoded is left out. Call before LoadData; LoadData fills the strip.
void FeedScreenshotsTo(PackageComponents& components, MainPages& pages);

}  // namespace quillon
