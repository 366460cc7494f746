#pragma once
#include <string>

#include "installer/app/window/run_state.h"
#include "installer/app/window/window_texts_by_state.h"

namespace quillon {

class MainPages;
class PackageComponents;
class TmiLangManager;

// What the main window's logic shows through: the pages of the visible window, or nothing but
// the path in hosted mode. The logic tells it what to show; the user's actions come back as
// calls of TfrmMain.
class MainView {
 public:
  virtual ~MainView() = default;

  // The screenshot strip is filled while the package loads.
  virtual void LockStrip() = 0;
  virtual void UnlockStrip() = 0;
  // The loaded package's panels, model block and screenshots; the strip fits itself (hidden and
  // the window narrowed when it holds no picture).
  virtual void ShowPackage(PackageComponents& components, const TmiLangManager& languages) = 0;
  // The author and uploader panels again, in the current language (every language change; the
  // log keeps its place on the run's pages).
  virtual void RefreshPanels(PackageComponents& components, const TmiLangManager& languages) = 0;
  virtual void ApplyTexts(const MainWindowTexts& texts) = 0;
  virtual void ShowStage(const WindowRunState& state) = 0;
  // The first press of install: the model block and the separator go.
  virtual void HideModelBlock() = 0;
  virtual void SetProgress(int position) = 0;
  virtual void SetLog(const std::string& text) = 0;
  virtual void EnableLogMenu(const std::string& caption) = 0;
  virtual void ClearScreenshots() = 0;
  virtual void SetInfoLowered(bool lowered) = 0;

  virtual std::string Path() const = 0;
  virtual void SetPath(const std::string& path) = 0;
  virtual bool Remember() const = 0;
  virtual void SetRemember(bool checked) = 0;
  virtual void SetPathControlsVisible(bool visible) = 0;
  // The two screenshot viewers: made hidden at creation, hidden again when the window goes.
  virtual void CreateScreenshotWindows() = 0;
  virtual void HideScreenshotWindows() = 0;
  // The pages that carry the offers page and its rows; a view without them offers nothing.
  virtual MainPages* OfferPages() { return nullptr; }
};

// A view that shows nothing: hosted runs, and programs without pages.
class HeadlessView : public MainView {
 public:
  void LockStrip() override {}
  void UnlockStrip() override {}
  void ShowPackage(PackageComponents&, const TmiLangManager&) override {}
  void RefreshPanels(PackageComponents&, const TmiLangManager&) override {}
  void ApplyTexts(const MainWindowTexts&) override {}
  void ShowStage(const WindowRunState&) override {}
  void HideModelBlock() override {}
  void SetProgress(int) override {}
  void SetLog(const std::string&) override {}
  void EnableLogMenu(const std::string&) override {}
  void ClearScreenshots() override {}
  void SetInfoLowered(bool) override {}
  std::string Path() const override { return path_; }
  void SetPath(const std::string& path) override { path_ = path; }
  bool Remember() const override { return remember_; }
  void SetRemember(bool checked) override { remember_ = checked; }
  void SetPathControlsVisible(bool) override {}
  void CreateScreenshotWindows() override {}
  void HideScreenshotWindows() override {}

 private:
  std::string path_;
  bool remember_ = false;
};

}  // namespace quillon
