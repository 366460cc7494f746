#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "installer/game/link_dialog.h"
#include "installer/package/action.h"
#include "installer/package/mem_ini_file.h"

namespace quillon {

// One model of the catalogue: its number, caption, PNG picture and model sheet (ini text with
// the names per language and the archive names of its files in section "N3").
struct ReplaseModelImage {
  std::uint32_t number = 0;
  std::string caption;
  std::vector<std::uint8_t> picture;
  std::string sheet;
};

struct ReplaseModelPage {
  std::uint16_t kind = 0;  // 1 collects all models
  std::string text;        // ini text: section kind -> language -> tab caption
  std::vector<ReplaseModelImage> images;
};

// The model-replacement block ("V6"), its data side: the catalogue of models a mod may replace,
// the model chosen (by default the one the mod was built for), and the settings that make the
// archive import use the chosen model's names. The window's panel and picker draw from it and
// report clicks through ImageClick.
class TWMReplaseModel : public TWMAction {
 public:
  static constexpr std::uint32_t kChangeableFlags = format::kChangeableModels;

  TWMReplaseModel();

  void ReadData() override;
  void GetData(void* buffer) override;
  std::uint32_t GetDataSize() override;
  void SetAccount(std::string& wPath, std::string& wData) override;
  void SetLanguage() override;
  void Finish() override;

  // A model chosen in the picker (name as the picker reports it, model number, index on the
  // active page, model sheet).
  void ImageClick(const std::string& name, std::uint32_t number, int index,
                  const std::string& sheet);
  std::string GetModelName(const std::string& sheet, std::uint32_t number);
  // One line per subkey of HKLM\`key`: subkey name "=" its value `value_name` ("" when missing).
  static void GetInstalledModsInfo(Registry& registry, std::vector<std::string>* list,
                                   const std::string& key, const std::string& value_name);

  void ShowLinkDialog(const std::string& message, const std::string& trailer,
                      const std::string& caption, const std::string& link_text,
                      const std::string& link_target);
  void OnLink(const std::string& link_target);
  TLinkDialogEvent OnShowLinkDialog;

  // --- what the panel and picker show ---------------------------------------------------------
  const std::vector<ReplaseModelPage>& Pages() const { return pages_; }
  int ActivePage() const { return active_page_; }
  int AllModelsPage() const { return all_models_page_; }
  std::uint32_t ChosenNumber() const { return chosen_number_; }
  const std::string& ChosenSheet() const { return chosen_sheet_; }
  const std::string& PickedName() const { return picked_name_; }
  bool ChoiceApplied() const { return choice_applied_; }
  // The picture of the chosen model; null before a choice.
  const std::vector<std::uint8_t>* MainPicture() const {
    return main_picture_.empty() ? nullptr : &main_picture_;
  }
  // Lines model number = name of the mod that replaced it (the picker disables those).
  const std::vector<std::string>& DisabledNames() const { return disabled_names_; }
  bool ReplaceButtonVisible() const { return button_visible_; }
  const std::string& ReplaceButtonCaption() const { return button_caption_; }
  const std::string& ModelCaptionText() const { return caption_text_; }
  const std::string& ModelText() const { return model_text_; }
  bool LabelsVisible() const { return labels_visible_; }

  // Raised when what the panel shows changed; OnSelect forwards a choice to the picker.
  std::function<void(TWMReplaseModel&)> OnChanged;
  std::function<void(TWMReplaseModel&)> OnSelect;

 private:
  // Reads the pages and models after the flags word and page count.
  void ReadReplace(std::uint32_t flags, std::uint16_t page_count);
  bool ReadModel(ReplaseModelImage* image);
  void AddToPages(ReplaseModelImage image, int page, std::uint16_t kind);
  void ChooseBuiltFor(const ReplaseModelImage& image, int page, int index);
  void SetDataToControls();
  std::string NameInLanguage(const std::string& sheet, std::uint32_t number,
                             const std::string& language);
  // Reads `size` bytes of the block and keeps them in the block's bytes as read.
  bool Read(void* buffer, std::size_t size);
  void Changed() {
    if (OnChanged) OnChanged(*this);
  }

  std::vector<ReplaseModelPage> pages_;
  std::vector<std::uint8_t> block_;  // the block as read
  int active_page_ = -1;
  int all_models_page_ = -1;
  std::uint32_t chosen_number_ = 0;
  std::string chosen_sheet_;
  std::string picked_name_;
  bool choice_applied_ = false;
  std::vector<std::uint8_t> main_picture_;
  std::vector<std::string> disabled_names_;
  bool button_visible_ = false;
  std::string button_caption_;
  std::string caption_text_;
  std::string model_text_;
  bool labels_visible_ = false;
  TSPMemIniFile sheet_reader_;  // "Data.cfg": names read from model sheets
};

}  // namespace quillon
