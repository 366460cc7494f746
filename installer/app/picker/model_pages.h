#pragma once
#include <string>

#include "installer/controls/page_graphic_control.h"
#include "installer/game/model_replacement.h"

namespace quillon {

// Fills the picker's pages from the model-replacement block's catalogue: a tab per page, each
// model with its picture and name; models another mod already replaced are disabled, labelled
// and hinted with that mod's name. A picture that does not decode leaves its model blank. Each
// page lists the skin model first and the others by name in `language`.
void FillModelPages(controls::WTSPPageGraphicControl& pages, TWMReplaseModel& models,
                    const std::string& language);

// Marks the models another mod replaced in the game folder the block was last told of (its
// account): disabled, labelled and hinted with that mod's name. The skin model is never marked.
void MarkReplacedModels(controls::WTSPPageGraphicControl& pages, const TWMReplaseModel& models);

// The page the picker opens on for model `number` (the model the mod replaces now): the first
// page of its own kind that lists it, else any page that lists it; -1 when none does.
int PageOfModel(const controls::WTSPPageGraphicControl& pages, int number, int all_models_page);

}  // namespace quillon
