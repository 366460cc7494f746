#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/ui/control.h"

namespace quillon {
class TSPMemIniFile;
}

namespace quillon::controls {

// Pages of pictures behind a row of skinned tabs; each page is a grid of captioned images,
// scrolled vertically; images can be disabled (another background, a label and a hint).
class WTSPPageGraphicControl : public ui::Control {
 public:
  // The skin model: listed first on its page and never shown disabled.
  static constexpr int kSkinModel = 43948;

  struct TImageData {
    ui::Rect rect;
    ui::Bitmap picture;
    bool enabled = true;
    bool hover = false;
    std::string caption;
    int number = 0;
    std::string text;           // the attached model sheet (ini text)
    std::string disabled_text;  // the name shown when it is disabled
  };
  struct TObjectData {
    ui::Rect tab_rect;
    int number = 0;
    std::string text;  // ini text: section <number> maps language codes to the tab caption
    std::vector<TImageData> images;
  };

  WTSPPageGraphicControl();
  ~WTSPPageGraphicControl() override;

  // Adds a page and its tab (captioned in `language`, else "en"); returns its index.
  int AddPage(const std::string& text, int number, const std::string& language);
  // Appends an image (a copy of `picture`) to a page; `text` is the model sheet, `text2` the
  // disabled text.
  void AddImage(const std::string& caption, int page, const ui::Bitmap& picture, bool enabled,
                const std::string& text, const std::string& text2, int number);
  void SetActiveTab(int index);
  void Scroll(int position);
  int GetScrollCount() const;
  void SetLanguage(const std::string& language);
  // Lines "model number=name of the mod that replaced it".
  void SetDisabledNames(const std::vector<std::string>& lines);
  ui::Bitmap GetPreparedPicture(int index, int page, bool bare) const;
  // The stored picture of an image of the active page.
  const ui::Bitmap* FGetPicture(int index) const;
  std::string GenerateLangPhrase(const std::string& name) const;

  // Properties.
  const std::vector<std::string>& Tabs() const { return tabs_; }
  void SetTabs(std::vector<std::string> tabs);
  int ActiveTabIndex() const { return active_; }
  void SetTabSkin(ui::Bitmap b);
  void SetTabSkinMouse(ui::Bitmap b);
  void SetActiveTabSkin(ui::Bitmap b);
  int TabsTop = 0;
  int TabBufferHeight = 20;
  ui::Color TabTransparentColor = ui::kTransparent;  // 0: the tab pictures carry alpha
  int MaxTabsWidth = 0;   // left inset of the tab row
  int MaxWidthTab = 65;   // narrowest tab
  ui::Bitmap BackgroundImage;
  ui::Bitmap PictureBack, PictureBackDisable, PictureLabel;
  ui::Font FontLabels;
  ui::Color FontColorDisableImages = ui::kBlack;
  std::string LabelDisableText;
  ui::Font LabelFontDisable;
  int LabelDisableDeltaWidth = 0;
  int LabelDisableDeltaTop = 0;
  bool DisabledAlpha = false;
  int DisableAlphaValue = 0;
  int LeftFirstImageMargin = 0;
  int TopFirstImageMargin = 0;
  int TopImageMargin = 0;
  int ImageMargin = 0;
  int LineCount = 1;
  ui::Color TransparentColor = ui::kTransparent;
  bool Transparent = true;
  ui::Color HoverColor = ui::Rgb(255, 255, 255);
  // ini text: [language] 0=hint with <model>, 1=label on disabled images. Parsed once after
  // each change, when it is next read.
  std::string Langs;
  std::function<void(ui::Control&, const std::string& name, int index, const std::string& tab)> OnSelect;
  std::function<void(ui::Control&, const std::string& caption, int index)> OnTabClick;
  // The image click (not published): caption, model number, active tab caption, index in its
  // page, attached text.
  std::function<void(const std::string& caption, int number, const std::string& tab, int index,
                     const std::string& text)> OnImageClick;

  const std::vector<TObjectData>& Pages() const { return pages_; }
  int ScrollOffset() const { return scroll_offset_; }
  const std::string& Language() const { return language_; }
  const std::vector<std::string>& DisabledNames() const { return disabled_names_; }
  // The name that disables an image (empty: enabled), by the disabled-name list.
  std::string DisabledNameOf(int number) const;
  // Stores where the tabs and the active page's images lie (tab_rect, rect). Painting, hints
  // and the mouse work out the places themselves and do not depend on it.
  void Layout();

  void Paint(ui::Canvas& canvas) override;
  void Publish(ui::PropertyTable& table) override;
  std::string HintAt(ui::Point p) const override;
  void MouseDown(ui::MouseButton b, int shift, ui::Point p) override;
  void MouseMove(int shift, ui::Point p) override;
  void MouseLeave() override;
  void Click() override;

 protected:
  void Placed() override { repaint_timer_.SetService(HostTimers()); }

 private:
  int GridTop() const;
  int RowHeight() const;
  int TabRowBottom() const;
  std::vector<ui::Rect> TabRects() const;
  // The place of image `k` of the active page.
  ui::Rect ImageRect(std::size_t k) const;
  int TabAt(ui::Point p) const;
  int ImageAt(ui::Point p) const;
  // The caption as drawn under a picture `width` pixels wide.
  std::string ShortCaption(const TImageData& image, int width, bool* shortened) const;
  // The image is drawn as replaced by another mod (its label and the disabled frame).
  bool ShownDisabled(const TImageData& image) const;
  // Langs' value of `key` in the current language, else in English.
  std::string LangsValue(const std::string& key) const;

  std::vector<TObjectData> pages_;
  std::vector<std::string> tabs_;
  std::vector<std::string> disabled_names_;
  int active_ = 0;
  int scroll_offset_ = 0;
  std::string language_ = "en";
  ui::Bitmap tab_skin_, tab_skin_mouse_, active_tab_skin_;
  int hover_tab_ = -1;
  ui::Point last_down_{-1, -1};
  ui::Timer repaint_timer_;
  // Langs as last parsed, and the text it was parsed from.
  mutable std::unique_ptr<TSPMemIniFile> langs_ini_;
  mutable std::string langs_parsed_;
};

}  // namespace quillon::controls
