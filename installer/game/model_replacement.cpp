#include "installer/game/model_replacement.h"

#include <cmath>
#include <cstring>
#include <cstdlib>

#include "installer/game/name_resolution.h"
#include "installer/package/action_manager.h"
#include "installer/package/lang_source.h"
#include "installer/package/publisher.h"
#include "installer/util/byte_reader.h"
#include "installer/util/bytes.h"
#include "installer/util/text.h"

namespace quillon {
namespace {

std::vector<std::string> ReplaseModelLangList() {
  const std::string skin_selector = std::string(publisher::kSiteAddress) + "/files/skin-selector/";
  // French holds only the first two lines, as the lists have always had it.
  return MakeLangList({
      {"ru",
       {"Заменяет:", "Изменить", "У вас не установлен", "Skin Selector", skin_selector,
        "Внимание!", ""}},
      {"en",
       {"Replaces:", "Change", "You have not installed", "Skin Selector", skin_selector,
        "Attention!", ""}},
      {"fr", {"Заменяет:", ""}},
      {"de",
       {"Ersetzt:", "Veraendern", "Sie haben nicht den", "Skin Selektor", skin_selector,
        "Hinweis!", "installiert"}},
  });
}

// The model number a tag value names: decimal, a fraction cut off; 0 when it does not parse.
std::uint32_t ModelNumberOf(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value) || value < 0 || value > 4294967295.0) return 0;
  return static_cast<std::uint32_t>(value);
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace

TWMReplaseModel::TWMReplaseModel() {
  SetComponentID(format::kModels);
  SetLangList(ReplaseModelLangList());
}

bool TWMReplaseModel::Read(void* buffer, std::size_t size) {
  if (!rActionManager()->ReadBlock(buffer, size)) return false;
  const auto* p = static_cast<const std::uint8_t*>(buffer);
  block_.insert(block_.end(), p, p + size);
  return true;
}

void TWMReplaseModel::ReadData() {
  block_.clear();
  pages_.clear();
  data_stream_.clear();
  active_page_ = all_models_page_ = -1;
  choice_applied_ = false;
  std::uint8_t head[format::kModelsHeadSize];
  if (!Read(head, sizeof head)) return;
  ByteReader fields(head);
  const std::uint32_t flags = fields.U32();
  ReadReplace(flags, fields.U16());
  SetDataToControls();
}

void TWMReplaseModel::ReadReplace(std::uint32_t flags, std::uint16_t page_count) {
  TWMActionManager& m = *rActionManager();
  TSPMemIniFile& store = m.DescriptionStore();
  if (flags == kChangeableFlags && !m.Failed() && Visible) {
    button_visible_ = true;
    button_caption_ = Phrase(2);
  }
  // Without the number of the model the mod was built for, nothing is chosen and the catalogue
  // ends after its first model; the rest of the block is still read past.
  bool stopped = false;
  bool last_page_empty = false;
  for (std::uint16_t i = 0; i < page_count; ++i) {
    std::uint8_t page_head[format::kModelPageHeadSize];
    if (!Read(page_head, sizeof page_head)) return;
    ByteReader page_fields(page_head);
    const std::uint16_t kind = page_fields.U16();
    const std::uint32_t model_count = page_fields.U32();
    std::string text(page_fields.U32(), '\0');
    if (!Read(text.data(), text.size())) return;
    const int page = static_cast<int>(pages_.size());
    if (!stopped) {
      pages_.push_back({kind, text, {}});
      if (kind == 1) all_models_page_ = page;
    }
    last_page_empty = model_count == 0;

    for (std::uint32_t j = 0; j < model_count; ++j) {
      ReplaseModelImage image;
      if (!ReadModel(&image)) return;
      if (stopped) continue;
      AddToPages(image, page, kind);
      const std::string built_for = store.ReadString("XTags", "10_ID", "0");
      if (built_for == "0") {
        stopped = true;
        continue;
      }
      if (image.number == ModelNumberOf(built_for)) {
        ChooseBuiltFor(image, page, static_cast<int>(j));
      }
    }
  }
  if (!choice_applied_) data_stream_ = block_;
  if (page_count > 0 && last_page_empty) {
    // The flags word with no pages: a block the uninstaller can read.
    ByteWriter w;
    w.U32(flags);
    w.U8(0);
    w.U8(0);
    data_stream_ = w.bytes();
  }
}

// One model of a page: its number, picture and description sheet ("data.cfg").
bool TWMReplaseModel::ReadModel(ReplaseModelImage* image) {
  std::uint8_t model_head[format::kModelHeadSize];
  if (!Read(model_head, sizeof model_head)) return false;
  ByteReader model_fields(model_head);
  image->number = model_fields.U32();
  image->picture.resize(model_fields.U32());
  image->sheet.resize(model_fields.U32());
  return Read(image->picture.data(), image->picture.size()) &&
         Read(image->sheet.data(), image->sheet.size());
}

// Shows the model on its page, captioned in the current language (English when the sheet has
// none), and on the page of all models too.
void TWMReplaseModel::AddToPages(ReplaseModelImage image, int page, std::uint16_t kind) {
  TSPMemIniFile sheet_ini;
  sheet_ini.SetText(image.sheet);
  const std::string section = std::to_string(image.number);
  image.caption = sheet_ini.ReadString(section, rActionManager()->rCurrentLanguage(), "");
  if (image.caption.empty()) image.caption = sheet_ini.ReadString(section, "EN", "");
  pages_[static_cast<std::size_t>(page)].images.push_back(image);
  if (all_models_page_ >= 0 && kind != 1) {
    pages_[static_cast<std::size_t>(all_models_page_)].images.push_back(image);
  }
}

// The model the mod was built for: its file names become the defaults ("DEFAULT_N3").
void TWMReplaseModel::ChooseBuiltFor(const ReplaseModelImage& image, int page, int index) {
  TSPMemIniFile& store = rActionManager()->DescriptionStore();
  main_picture_ = image.picture;
  model_text_ = GetModelName(image.sheet, image.number);
  store.WriteInteger("RPM", "REPLACE_MODEL", image.number);
  chosen_number_ = image.number;
  chosen_sheet_ = image.sheet;
  store.AppendText("\r\n" + ReplaceAllIgnoreCase(image.sheet, "[N", "[DEFAULT_N"));
  active_page_ = page;
  if (image.number == kSkinModel) {
    for (const char* section_name : {"DEFAULT_N3", "N3"}) {
      store.WriteString(section_name, "0", "null");
      store.WriteString(section_name, "1", "null");
    }
  }
  ImageClick("", image.number, index, image.sheet);
  SetDataToControls();
}

void TWMReplaseModel::ImageClick(const std::string& name, std::uint32_t number, int index,
                                 const std::string& sheet) {
  TWMActionManager& m = *rActionManager();
  TSPMemIniFile& store = m.DescriptionStore();
  if (number == kSkinModel && m.AutoInstall &&
      !m.env().files->FileExists(m.rGamePath() + kSkinArchive) && choice_applied_) {
    ShowLinkDialog(Phrase(3), Phrase(7), Phrase(6), Phrase(4), Phrase(5));
    return;
  }
  choice_applied_ = true;
  if (OnSelect) OnSelect(*this);

  // The picture as the catalogue holds it: the clicked image of the active page.
  std::vector<std::uint8_t> picture;
  if (active_page_ >= 0 && static_cast<std::size_t>(active_page_) < pages_.size()) {
    const auto& images = pages_[static_cast<std::size_t>(active_page_)].images;
    if (index >= 0 && static_cast<std::size_t>(index) < images.size() &&
        images[static_cast<std::size_t>(index)].number == number) {
      picture = images[static_cast<std::size_t>(index)].picture;
    }
  }
  if (picture.empty()) {
    for (const ReplaseModelPage& page : pages_) {
      for (const ReplaseModelImage& image : page.images) {
        if (picture.empty() && image.number == number) picture = image.picture;
      }
    }
  }

  // The uninstaller shows the replaced model alone, without "Change".
  ByteWriter w;
  w.U32(0);
  w.U8(1);
  w.U8(0);
  w.U8(1);
  w.U8(0);
  w.U32(1);
  w.U32(0);
  w.U32(number);
  w.U32(static_cast<std::uint32_t>(picture.size()));
  w.U32(static_cast<std::uint32_t>(sheet.size()));
  w.Bytes(picture.data(), picture.size());
  w.Text(sheet);
  data_stream_ = std::move(w.bytes());

  main_picture_ = picture;
  model_text_ = name;
  picked_name_ = name;
  chosen_number_ = number;
  chosen_sheet_ = sheet;
  store.WriteInteger("XTags", "10_ID", number);
  SetDataToControls();

  // The sheet's "N3" section becomes the one in force for the archive import.
  store.AppendText("\r\n" + sheet);
  store.WriteInteger("RPM", "REPLASE_MODEL", number);
  store.WriteString("RPM", "REPLASE_MODEL_NAME", store.ReadString(std::to_string(number), "en", ""));
  Changed();
}

std::string TWMReplaseModel::NameInLanguage(const std::string& sheet, std::uint32_t number,
                                            const std::string& language) {
  sheet_reader_.SetText(sheet);
  const std::string section = std::to_string(number);
  std::string name = sheet_reader_.ReadString(section, language, "");
  if (name.empty()) name = sheet_reader_.ReadString(section, "en", "");
  return name;
}

std::string TWMReplaseModel::GetModelName(const std::string& sheet, std::uint32_t number) {
  return NameInLanguage(sheet, number, rActionManager()->rCurrentLanguage());
}

void TWMReplaseModel::SetDataToControls() {
  TWMActionManager& m = *rActionManager();
  caption_text_ = Phrase(1);
  if (!model_text_.empty() && !m.Failed() && Visible) labels_visible_ = true;
  model_text_ = NameInLanguage(chosen_sheet_, chosen_number_, UpperCase(m.rCurrentLanguage()));
  Changed();
}

void TWMReplaseModel::SetLanguage() {
  TWMActionManager& m = *rActionManager();
  const std::string language = m.rCurrentLanguage();
  model_text_ = NameInLanguage(chosen_sheet_, chosen_number_, language);
  TSPMemIniFile phrases;
  phrases.SetText(JoinLines(LangList()));
  caption_text_ = phrases.ReadString(language, "1", "Replaced");
  button_caption_ = phrases.ReadString(language, "2", "Change");
  SetDataToControls();
}

void TWMReplaseModel::SetAccount(std::string& wPath, std::string& wData) {
  Registry* registry = rActionManager()->env().registry;
  if (wPath == "name" && registry) {
    GetInstalledModsInfo(*registry, &disabled_names_, wData, "name");
  } else {
    disabled_names_.clear();
  }
  Changed();
}

void TWMReplaseModel::GetInstalledModsInfo(Registry& registry, std::vector<std::string>* list,
                                           const std::string& key, const std::string& value_name) {
  list->clear();
  std::vector<std::string> subkeys;
  if (registry.ListSubKeys(RegistryRoot::kLocalMachine, key, &subkeys) != err::kSuccess) return;
  for (const std::string& subkey : subkeys) {
    std::string value;
    if (registry.ReadString(RegistryRoot::kLocalMachine, key + "\\" + subkey, value_name, &value) !=
        err::kSuccess) {
      value.clear();
    }
    list->push_back(subkey + "=" + value);
  }
}

void TWMReplaseModel::Finish() {
  button_visible_ = false;
  Changed();
}

void TWMReplaseModel::GetData(void* buffer) {
  if (!data_stream_.empty()) std::memcpy(buffer, data_stream_.data(), data_stream_.size());
}

std::uint32_t TWMReplaseModel::GetDataSize() {
  return static_cast<std::uint32_t>(data_stream_.size());
}

void TWMReplaseModel::ShowLinkDialog(const std::string& message, const std::string& trailer,
                                     const std::string& caption, const std::string& link_text,
                                     const std::string& link_target) {
  const LinkDialogTexts texts{message, trailer, caption, link_text, link_target,
                              PromptIcon::kWarning};
  if (OnShowLinkDialog) OnShowLinkDialog(texts);
  else ShowLinkDialogThroughPrompts(rActionManager()->env(), texts);
}

void TWMReplaseModel::OnLink(const std::string& link_target) {
  if (Shell* shell = rActionManager()->env().shell) shell->OpenUrl(link_target);
}

}  // namespace quillon
