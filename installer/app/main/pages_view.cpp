#include "installer/app/main/pages_view.h"

#include "installer/app/main/tfrm_main.h"
#include <cctype>

#include "installer/app/link_box/link_box.h"
#include "installer/app/pages/package_panels.h"
#include "installer/app/picker/model_pages.h"

namespace quillon {

void PagesView::Connect(TfrmMain& frm) {
  MainPagesEvents& e = pages_.events;
  e.OnInstall = [&frm] { frm.btnInstallClick(); };
  e.OnExit = [&frm] { frm.btnExitClick(); };
  e.OnTypeToggle = [&frm] { frm.btnTypeInstallClick(); };
  e.OnBrowse = [&frm] { frm.btnOpenClick(); };
  e.OnLanguage = [&frm] { frm.imgLangClick(); };
  e.OnPathChange = [&frm] { frm.PathChanged(); };
  e.OnLogCopy = [&frm] { frm.CopyLogToClipboard(); };
  e.OnVersionLink = [&frm] { frm.OpenUrl(kSiteUrl); };
  e.OnForumLink = [&frm] { frm.OpenUrl(kForumUrl); };
  e.OnFeedbackLink = [&frm] { frm.OpenUrl(kFeedbackUrl); };
  e.OnUploaderLink = [&frm] { frm.lblUploaderTextClick(); };
  // "Change": the picker applies a chosen model; the welcome page then shows it.
  e.OnModelChange = [this, &frm] {
    // The picker opens on the page of the model the mod replaces now.
    const TWMReplaseModel& models = frm.components().lblReplaseModel;
    const int page = PageOfModel(frmRPM_->ModelPages(),
                                 static_cast<int>(models.ChosenNumber()), models.AllModelsPage());
    if (page >= 0) frmRPM_->ModelPages().SetActiveTab(page);
    frmRPM_->ShowModal();
    pages_.ShowModelBlock(ModelBlockShown(frm.components().lblReplaseModel));
  };
  FeedScreenshotsTo(frm.components(), pages_);
  published_picker_ = std::make_unique<ui::PublishedForm>(frmRPM_->form());
  frm.skin_manager().AddComponent("frmRPM", published_picker_.get());
}

ModelBlock PagesView::ModelBlockShown(const TWMReplaseModel& models) const {
  return ModelBlockFromPackage(models, &frmRPM_->ModelPages());
}

void PagesView::ShowPackage(PackageComponents& components, const TmiLangManager& languages) {
  RefreshPanels(components, languages);
  ShowLinkDialogsInBoxes(windows_, skin_, form_, &frmRPM_->form(), components);
  std::string language = languages.DefaultLanguage();
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  TWMReplaseModel& models = components.lblReplaseModel;
  if (!picker_filled_) {
    picker_filled_ = true;
    FillModelPages(frmRPM_->ModelPages(), models, language);
    // Every game folder the player picks tells the block which models are replaced there.
    models.OnChanged = [this](TWMReplaseModel& changed) {
      MarkReplacedModels(frmRPM_->ModelPages(), changed);
      if (pages_.ModelBlockShown()) pages_.ShowModelBlock(ModelBlockShown(changed));
    };
  } else {
    frmRPM_->ModelPages().SetLanguage(language);
  }
  pages_.ShowModelBlock(ModelBlockShown(models));
  pages_.FitStrip();
}

// Every text the window shows follows a language change through here: the panels, the model
// block while it shows, the picker's pages and the log's menu.
void PagesView::RefreshPanels(PackageComponents& components, const TmiLangManager& languages) {
  pages_.ShowPanels(PanelsFromPackage(components, languages.DefaultLanguage()));
  if (pages_.ModelBlockShown()) pages_.ShowModelBlock(ModelBlockShown(components.lblReplaseModel));
  if (picker_filled_) {
    std::string language = languages.DefaultLanguage();
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    frmRPM_->ModelPages().SetLanguage(language);
  }
  // The log's pop-up menu, once the run has ended: text 45.
  if (pages_.LogMenuEnabled()) pages_.EnableLogMenu(languages.rLng(44));
}

}  // namespace quillon
