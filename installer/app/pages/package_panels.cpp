/*
 * Turns the package's data blocks into the plain values MainPages shows: the description panels,
 * the model-replacement block and the screenshot strip. The two builders read the blocks and
 * return values. FeedScreenshotsTo instead installs a reader callback that captures the pages by
 * reference, so the pages must outlive the reader's loading.
 */
#include "installer/app/pages/package_panels.h"

#include "installer/util/text.h"

namespace quillon {

DescriptionPanels PanelsFromPackage(PackageComponents& components, const std::string& language) {
  // Phrases are looked up by the lower-cased code, so EN and en pick the same phrase.
  const std::string lang = LowerCase(language);
  DescriptionPanels p;
  p.mod_name = components.WMModDescriptionData.ModName();
  p.description = components.WMModDescriptionData.Description();
  const TWMCustomHeaderData& author = components.WMCustomHeaderData1;
  // The author block's phrases 1, 2 and 3 become the author, e-mail and web captions; the uploader
  // block's phrase 1 is its caption.
  p.autor_caption = author.LangPhrase(1, lang);
  p.autor_name = author.AutorName();
  p.email_caption = author.LangPhrase(2, lang);
  p.email = author.EMail();
  p.web_caption = author.LangPhrase(3, lang);
  p.web = author.Web();
  p.uploader_caption = components.WMUpploaderDescriptionData1.LangPhrase(1, lang);
  p.uploader_name = components.WMUpploaderDescriptionData1.UploaderName();
  p.top_first_label = author.TopFirstLabel();
  p.left_first_label = author.LeftFirstLabel();
  p.author_labels_center = author.LabelsCenter;
  p.uploader_labels_center = components.WMUpploaderDescriptionData1.LabelsCenter;
  if (components.manager().Failed()) {
    // After a failed run the mod's name and description are not shown again.
    p.mod_name.clear();
    p.description.clear();
  }
  return p;
}

namespace {

// The picker's prepared picture of model `number` (the same on every page that lists it).
ui::Bitmap PreparedPicture(const controls::WTSPPageGraphicControl& picker, std::uint32_t number) {
  const auto& pages = picker.Pages();
  // Pages are searched in order and the first match wins; an unknown number returns an empty
  // bitmap.
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (std::size_t i = 0; i < pages[p].images.size(); ++i)
      if (pages[p].images[i].number == static_cast<int>(number))
        return picker.GetPreparedPicture(static_cast<int>(i), static_cast<int>(p), false);
  return {};
}

}  // namespace

ModelBlock ModelBlockFromPackage(const TWMReplaseModel& block,
                                 const controls::WTSPPageGraphicControl* picker) {
  ModelBlock m;
  m.visible = block.LabelsVisible();
  if (picker != nullptr) m.picture = PreparedPicture(*picker, block.ChosenNumber());
  const std::vector<std::uint8_t>* png = block.MainPicture();
  // The main picture is decoded only when the picker gave no picture; a PNG that fails to decode
  // leaves the picture empty.
  if (m.picture.empty() && png != nullptr) {
    ui::Picture picture;
    if (ui::Picture::Decode(*png, &picture)) m.picture = picture.bitmap();
  }
  m.caption = block.ModelCaptionText();
  m.model_name = block.ModelText();
  m.show_change_button = block.ReplaceButtonVisible();
  m.change_caption = block.ReplaceButtonCaption();
  return m;
}

void FeedScreenshotsTo(PackageComponents& components, MainPages& pages) {
  // The image's index is ignored; each image that decodes is appended to the strip as it loads.
  components.WMScrinsReader.OnScrinLoad = [&pages](const ScreenshotPicture& image, int) {
    ui::Picture picture;
    if (ui::Picture::Decode(image.bytes, &picture)) pages.AddScreenshot(picture);
  };
}

}  // namespace quillon
