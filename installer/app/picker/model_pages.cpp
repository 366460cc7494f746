#include "installer/app/picker/model_pages.h"

#include "installer/ui/picture.h"

namespace quillon {

namespace {

const std::string kSkinModelKey = std::to_string(controls::WTSPPageGraphicControl::kSkinModel) + "=";

}  // namespace

void MarkReplacedModels(controls::WTSPPageGraphicControl& pages, const TWMReplaseModel& models) {
  std::vector<std::string> lines;
  for (const std::string& line : models.DisabledNames())
    if (line.rfind(kSkinModelKey, 0) != 0) lines.push_back(line);
  pages.SetDisabledNames(lines);
}

void FillModelPages(controls::WTSPPageGraphicControl& pages, TWMReplaseModel& models,
                    const std::string& language) {
  for (const ReplaseModelPage& page : models.Pages()) {
    const int index = pages.AddPage(page.text, page.kind, language);
    for (const ReplaseModelImage& image : page.images) {
      ui::Picture picture;
      ui::Bitmap bitmap;
      if (!image.picture.empty() && ui::Picture::Decode(image.picture, &picture).ok()) bitmap = picture.bitmap();
      pages.AddImage(models.GetModelName(image.sheet, image.number), index, bitmap, true, image.sheet, "",
                     static_cast<int>(image.number));
    }
  }
  MarkReplacedModels(pages, models);
  // Last, so each page lists the skin model first and the others by their names.
  pages.SetLanguage(language);
  pages.OnImageClick = [&models](const std::string& caption, int number, const std::string&, int index,
                                 const std::string& sheet) {
    models.ImageClick(caption, static_cast<std::uint32_t>(number), index, sheet);
  };
  // A choice the block takes is the picker's selection (the picker then closes); a refused one
  // (the skin case's dialog) keeps it open.
  models.OnSelect = [&pages](TWMReplaseModel& m) {
    if (pages.OnSelect) pages.OnSelect(pages, m.PickedName(), 0, "");
  };
}

int PageOfModel(const controls::WTSPPageGraphicControl& pages, int number, int all_models_page) {
  int any = -1;
  for (std::size_t p = 0; p < pages.Pages().size(); ++p) {
    for (const auto& image : pages.Pages()[p].images) {
      if (image.number != number) continue;
      if (int(p) != all_models_page) return int(p);
      if (any < 0) any = int(p);
    }
  }
  return any;
}

}  // namespace quillon
