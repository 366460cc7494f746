#pragma once
#include <string>
#include <vector>

#include "installer/app/pages/main_pages.h"

namespace quillon::testing {

// The pages the Windows check shows and the native drawing draws alike: a made-up mod with
// screenshots drawn here, on the page named (welcome, progress, finish, failed), in English.
// False for an unknown page.
bool ShowSamplePage(MainPages& pages, const std::string& page);

// The areas whose pixels depend on the system's fonts beyond the text itself (wrapped text and
// the native edit): a comparison leaves them out.
std::vector<ui::Rect> FontDependentAreas(MainPages& pages);

}  // namespace quillon::testing
