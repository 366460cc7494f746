#include "installer/app/main/pages_view.h"

#include "installer/app/main/tfrm_main.h"
#include "installer/app/pages/package_panels.h"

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
  FeedScreenshotsTo(frm.components(), pages_);
}

void PagesView::ShowPackage(PackageComponents& components, const TmiLangManager& languages) {
  RefreshPanels(components, languages);
  pages_.ShowModelBlock(ModelBlockFromPackage(components.lblReplaseModel));
  pages_.FitStrip();
}

void PagesView::RefreshPanels(PackageComponents& components, const TmiLangManager& languages) {
  pages_.ShowPanels(PanelsFromPackage(components, languages.DefaultLanguage()));
}

}  // namespace quillon
