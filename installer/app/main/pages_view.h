#pragma once
#include <memory>

#include "installer/app/main/main_view.h"
#include "installer/app/pages/main_pages.h"
#include "installer/app/picker/rpm_window.h"
#include "installer/ui/published_form.h"

namespace quillon {

class TfrmMain;
class TWMReplaseModel;

// The visible window: the main window's logic shown through its pages.
class PagesView : public MainView {
 public:
  // Addresses the version and failure links open.
  static constexpr const char* kSiteUrl = "https://www.halvorn.com/";
  static constexpr const char* kForumUrl = "https://www.halvorn.com/forum/";
  static constexpr const char* kFeedbackUrl = "https://www.halvorn.com/feedback/";

  // The model picker is made once with the window and filled with the package's catalogue.
  PagesView(ui::WindowSystem& windows, ui::Form& form, const skin::DefaultSkin& skin)
      : windows_(windows), form_(form), skin_(skin), pages_(windows, form, skin),
        frmRPM_(std::make_unique<TfrmRPM>(windows, &form, skin)) {}

  // The pages' events go to `frm`, the package's screenshots to the strip while it loads and its
  // skin to the model picker as well (before FormCreate).
  void Connect(TfrmMain& frm);

  void LockStrip() override { pages_.LockStrip(); }
  void UnlockStrip() override { pages_.UnlockStrip(); }
  void ShowPackage(PackageComponents& components, const TmiLangManager& languages) override;
  void RefreshPanels(PackageComponents& components, const TmiLangManager& languages) override;
  void ApplyTexts(const MainWindowTexts& texts) override { pages_.ApplyTexts(texts); }
  void ShowStage(const WindowRunState& state) override { pages_.ShowStage(state); }
  void HideModelBlock() override { pages_.HideModelBlock(); }
  void SetProgress(int position) override { pages_.SetProgress(position); }
  void SetLog(const std::string& text) override { pages_.SetLog(text); }
  void EnableLogMenu(const std::string& caption) override { pages_.EnableLogMenu(caption); }
  void ClearScreenshots() override { pages_.ClearScreenshots(); }
  void SetInfoLowered(bool lowered) override { pages_.SetInfoLowered(lowered); }
  std::string Path() const override { return pages_.Path(); }
  void SetPath(const std::string& path) override { pages_.SetPath(path); }
  bool Remember() const override { return pages_.Remember(); }
  void SetRemember(bool checked) override { pages_.SetRemember(checked); }
  void SetPathControlsVisible(bool visible) override { pages_.SetPathControlsVisible(visible); }
  // The pages make their viewers with their strip and open them from it.
  void CreateScreenshotWindows() override {}
  void HideScreenshotWindows() override { pages_.Viewers().HideAll(); }
  MainPages* OfferPages() override { return &pages_; }

  MainPages& pages() { return pages_; }
  TfrmRPM& picker() { return *frmRPM_; }

 private:
  // The model block as the welcome page shows it.
  ModelBlock ModelBlockShown(const TWMReplaseModel& models) const;

  ui::WindowSystem& windows_;
  ui::Form& form_;
  const skin::DefaultSkin& skin_;
  MainPages pages_;
  std::unique_ptr<TfrmRPM> frmRPM_;
  // What a skin names "frmRPM".
  std::unique_ptr<ui::PublishedForm> published_picker_;
  bool picker_filled_ = false;
};

}  // namespace quillon
