#include "installer/controls/page_graphic_control.h"

#include <algorithm>

#include "installer/controls/slices.h"
#include "installer/package/mem_ini_file.h"
#include "installer/ui/text_layout.h"
#include "installer/util/text.h"

namespace quillon::controls {

using namespace ui;

namespace {

// A model's place on the page: its picture, but no larger than the frame drawn behind it (a
// larger picture is cut to the frame instead of pushing the columns over the scroll bar).
Size CellOf(const Bitmap& picture, const Bitmap& back) {
  Size cell{picture.width(), picture.height()};
  if (!back.empty()) {
    cell.width = std::min(cell.width, back.width());
    cell.height = std::min(cell.height, back.height());
  }
  return cell;
}

// The caption a model sheet or tab text gives `number` in `lang`, else in English.
std::string SheetCaption(const std::string& ini_text, int number, const std::string& lang) {
  TSPMemIniFile ini;
  ini.SetText(ini_text);
  const std::string section = std::to_string(number);
  const std::string caption = ini.ReadString(section, lang, "");
  return caption.empty() ? ini.ReadString(section, "en", "") : caption;
}

// Case-insensitive for ASCII letters only.
bool AsciiLess(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
    if (x >= 'A' && x <= 'Z') x = (unsigned char)(x + 32);
    if (y >= 'A' && y <= 'Z') y = (unsigned char)(y + 32);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace

WTSPPageGraphicControl::WTSPPageGraphicControl() {
  SetBounds(0, 0, 400, 300);
  repaint_timer_.SetInterval(20);
  repaint_timer_.OnTimer = [this] {
    repaint_timer_.SetEnabled(false);
    Invalidate();
  };
}

WTSPPageGraphicControl::~WTSPPageGraphicControl() = default;

std::string WTSPPageGraphicControl::LangsValue(const std::string& key) const {
  if (!langs_ini_ || langs_parsed_ != Langs) {
    langs_ini_ = std::make_unique<TSPMemIniFile>();
    langs_ini_->SetText(Langs);
    langs_parsed_ = Langs;
  }
  const std::string value = langs_ini_->ReadString(language_, key, "");
  return value.empty() ? langs_ini_->ReadString("en", key, "") : value;
}

int WTSPPageGraphicControl::AddPage(const std::string& text, int number, const std::string& language) {
  TObjectData page;
  page.number = number;
  page.text = text;
  pages_.push_back(std::move(page));
  tabs_.push_back(SheetCaption(text, number, language));
  Invalidate();
  return int(pages_.size()) - 1;
}

void WTSPPageGraphicControl::AddImage(const std::string& caption, int page, const Bitmap& picture,
                                      bool enabled, const std::string& text, const std::string& text2,
                                      int number) {
  if (page < 0 || page >= int(pages_.size())) return;
  TImageData image;
  image.caption = caption;
  image.picture = picture;
  image.enabled = enabled;
  image.text = text;
  image.disabled_text = text2;
  image.number = number;
  pages_[std::size_t(page)].images.push_back(std::move(image));
  Invalidate();
}

void WTSPPageGraphicControl::SetTabs(std::vector<std::string> tabs) {
  tabs_ = std::move(tabs);
  Invalidate();
}

void WTSPPageGraphicControl::SetTabSkin(Bitmap b) {
  tab_skin_ = std::move(b);
  if (TabTransparentColor != kTransparent) tab_skin_.KeyOut(TabTransparentColor);
  Invalidate();
}
void WTSPPageGraphicControl::SetTabSkinMouse(Bitmap b) {
  tab_skin_mouse_ = std::move(b);
  if (TabTransparentColor != kTransparent) tab_skin_mouse_.KeyOut(TabTransparentColor);
  Invalidate();
}
void WTSPPageGraphicControl::SetActiveTabSkin(Bitmap b) {
  active_tab_skin_ = std::move(b);
  if (TabTransparentColor != kTransparent) active_tab_skin_.KeyOut(TabTransparentColor);
  Invalidate();
}

void WTSPPageGraphicControl::SetActiveTab(int index) {
  if (index >= 0 && index < int(pages_.size())) active_ = index;
  Invalidate();
}

void WTSPPageGraphicControl::Scroll(int position) {
  if (active_ < 0 || active_ >= int(pages_.size()) || pages_[std::size_t(active_)].images.empty()) return;
  scroll_offset_ = -position;
  if (HostTimers() != nullptr) {
    repaint_timer_.SetEnabled(false);
    repaint_timer_.SetEnabled(true);
  } else {
    Invalidate();
  }
}

int WTSPPageGraphicControl::RowHeight() const {
  if (active_ < 0 || active_ >= int(pages_.size()) || pages_[std::size_t(active_)].images.empty()) return 0;
  return CellOf(pages_[std::size_t(active_)].images[0].picture, PictureBack).height;
}

int WTSPPageGraphicControl::GetScrollCount() const {
  if (pages_.empty() || active_ < 0 || active_ >= int(pages_.size()) || LineCount <= 0) return 0;
  int n = int(pages_[std::size_t(active_)].images.size());
  int f = TopFirstImageMargin;
  int p = tab_skin_.height() + TopImageMargin;
  if (p <= 0) return 0;
  int rows = (Height() - f) / p;
  int rest = n - rows - ((Height() - f) % p > 0 ? 1 : 0);
  int step = RowHeight() + TopImageMargin;
  int count = (rest / LineCount - 1) * step;
  if (rest % LineCount > 0) count += step;
  return count > rows ? count : 0;
}

std::string WTSPPageGraphicControl::GenerateLangPhrase(const std::string& name) const {
  if (name.empty()) return "";
  return ReplaceAll(LangsValue("0"), "<model>", name);
}

void WTSPPageGraphicControl::SetLanguage(const std::string& language) {
  language_ = language;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    TObjectData& page = pages_[i];
    if (i < tabs_.size()) tabs_[i] = SheetCaption(page.text, page.number, language);
    for (TImageData& image : page.images) {
      std::string c = SheetCaption(image.text, image.number, language);
      if (!c.empty()) image.caption = c;
    }
    std::stable_sort(page.images.begin(), page.images.end(),
                     [](const TImageData& a, const TImageData& b) { return AsciiLess(a.caption, b.caption); });
    auto skin = std::find_if(page.images.begin(), page.images.end(),
                             [](const TImageData& im) { return im.number == kSkinModel; });
    if (skin != page.images.end()) std::rotate(page.images.begin(), skin, skin + 1);
  }
  LabelDisableText = LangsValue("1");
  Invalidate();
}

std::string WTSPPageGraphicControl::DisabledNameOf(int number) const {
  std::string key = std::to_string(number);
  for (const std::string& line : disabled_names_) {
    std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.compare(0, eq, key) == 0 && eq == key.size()) return line.substr(eq + 1);
  }
  return "";
}

void WTSPPageGraphicControl::SetDisabledNames(const std::vector<std::string>& lines) {
  disabled_names_ = lines;
  for (TObjectData& page : pages_)
    for (TImageData& image : page.images) {
      std::string name = DisabledNameOf(image.number);
      image.enabled = name.empty();
      image.disabled_text = name;
      image.hover = false;
    }
  Invalidate();
}

Bitmap WTSPPageGraphicControl::GetPreparedPicture(int index, int page, bool bare) const {
  if (page < 0 || page >= int(pages_.size())) return {};
  const auto& images = pages_[std::size_t(page)].images;
  if (index < 0 || index >= int(images.size())) return {};
  const TImageData& image = images[std::size_t(index)];
  if (bare) return image.picture;
  const Bitmap& back = DisabledNameOf(image.number).empty() ? PictureBack : PictureBackDisable;
  Bitmap out(std::max(back.width(), image.picture.width()), std::max(back.height(), image.picture.height()));
  Canvas c(out);
  c.Draw(back, 0, 0);
  c.Draw(image.picture, 0, 0);
  return out;
}

const Bitmap* WTSPPageGraphicControl::FGetPicture(int index) const {
  if (active_ < 0 || active_ >= int(pages_.size())) return nullptr;
  const auto& images = pages_[std::size_t(active_)].images;
  if (index < 0 || index >= int(images.size())) return nullptr;
  return &images[std::size_t(index)].picture;
}

int WTSPPageGraphicControl::GridTop() const { return active_tab_skin_.height() + TopFirstImageMargin + TabsTop; }
int WTSPPageGraphicControl::TabRowBottom() const { return active_tab_skin_.height() + TabsTop; }

std::vector<Rect> WTSPPageGraphicControl::TabRects() const {
  // Side by side from the left inset, each as wide as its caption needs and at least
  // MaxWidthTab, as high as the active tab picture.
  std::vector<Rect> rects;
  int x = MaxTabsWidth;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    int w = MaxWidthTab;
    if (HostText() != nullptr && i < tabs_.size()) w = std::max(w, HostText()->Width(GetFont(), tabs_[i]) + 24);
    rects.push_back(Rect::FromSize(x, TabsTop, w, active_tab_skin_.height()));
    x += w + 2;
  }
  return rects;
}

Rect WTSPPageGraphicControl::ImageRect(std::size_t k) const {
  if (active_ < 0 || active_ >= int(pages_.size()) || LineCount <= 0) return {};
  const TImageData& im = pages_[std::size_t(active_)].images[k];
  int c = int(k) % LineCount, r = int(k) / LineCount;
  const Size cell = CellOf(im.picture, PictureBack);
  int left = (cell.width + ImageMargin) * c + LeftFirstImageMargin;
  int top = (cell.height + TopImageMargin) * r + GridTop() + scroll_offset_;
  return {left, top, left + cell.width, top + cell.height};
}

void WTSPPageGraphicControl::Layout() {
  const std::vector<Rect> tabs = TabRects();
  for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i].tab_rect = tabs[i];
  if (active_ < 0 || active_ >= int(pages_.size()) || LineCount <= 0) return;
  auto& images = pages_[std::size_t(active_)].images;
  for (std::size_t k = 0; k < images.size(); ++k) images[k].rect = ImageRect(k);
}

std::string WTSPPageGraphicControl::ShortCaption(const TImageData& image, int width,
                                                 bool* shortened) const {
  *shortened = false;
  if (HostText() == nullptr) return image.caption;
  // A caption keeps at least four characters, however narrow its picture.
  return EndEllipsis(*HostText(), FontLabels, image.caption, width, 4, shortened);
}

bool WTSPPageGraphicControl::ShownDisabled(const TImageData& image) const {
  return image.number != kSkinModel && !GenerateLangPhrase(DisabledNameOf(image.number)).empty();
}

void WTSPPageGraphicControl::Paint(Canvas& canvas) {
  if (tab_skin_.empty() || active_tab_skin_.empty()) return;
  if (!BackgroundImage.empty()) canvas.Draw(BackgroundImage, 0, 0);
  if (active_ >= 0 && active_ < int(pages_.size()) && LineCount > 0) {
    const auto& images = pages_[std::size_t(active_)].images;
    int row_h = RowHeight();
    int top = GridTop();
    int visible_rows = row_h > 0 ? (Height() - top) / row_h : 0;
    int step = row_h + TopImageMargin;
    int scrolled_rows = step > 0 ? std::max(0, -scroll_offset_) / step : 0;
    std::size_t last = std::min(images.size(), std::size_t(LineCount) * std::size_t(scrolled_rows + visible_rows + 1));
    for (std::size_t k = 0; k < last; ++k) {
      const TImageData& im = images[k];
      const bool disabled = ShownDisabled(im);
      const Rect r = ImageRect(k);
      if (r.top < -row_h || r.top > Height()) continue;
      int pw = r.Width();
      const Rect shown{0, 0, r.Width(), r.Height()};
      if (!DisabledAlpha) {
        canvas.Draw(disabled ? PictureBackDisable : PictureBack, r.left, r.top);
        canvas.DrawPart(im.picture, shown, r.left, r.top);
      } else if (disabled && DisableAlphaValue > 0) {
        canvas.DrawPart(im.picture, shown, r.left, r.top, DisableAlphaValue);
      } else {
        canvas.DrawPart(im.picture, shown, r.left, r.top);
      }
      if (disabled && !DisabledAlpha) {
        canvas.Draw(PictureLabel, r.left, r.top);
        if (HostText() != nullptr && !LabelDisableText.empty()) {
          int w = HostText()->Width(LabelFontDisable, LabelDisableText);
          DrawTextLine(canvas, *HostText(), LabelFontDisable, LabelFontDisable.color, LabelDisableText,
                       r.right - pw / 2 + LabelDisableDeltaWidth - w / 2, r.top + LabelDisableDeltaTop);
        }
      }
      if (im.hover) canvas.Frame(r.Inflate(2), HoverColor, 2);
      bool shortened = false;
      const std::string caption = ShortCaption(im, pw, &shortened);
      if (HostText() != nullptr && !caption.empty()) {
        int w = HostText()->Width(FontLabels, caption);
        DrawTextLine(canvas, *HostText(), FontLabels, disabled ? FontColorDisableImages : FontLabels.color,
                     caption, r.right - pw / 2 - w / 2, r.bottom);
      }
    }
  }
  const std::vector<Rect> tabs = TabRects();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const Rect& t = tabs[i];
    bool active = int(i) == active_;
    const Bitmap& skin = active ? active_tab_skin_
                         : (int(i) == hover_tab_ && !tab_skin_mouse_.empty()) ? tab_skin_mouse_
                                                                               : tab_skin_;
    DrawCappedH(canvas, skin, {t.left, t.top, t.right, t.top + skin.height()});
    if (HostText() != nullptr && i < tabs_.size()) {
      Font f = GetFont();
      f.bold = f.bold || active;
      DrawTextAligned(canvas, *HostText(), f, f.color, tabs_[i], t, HAlign::kCenter, VAlign::kCenter);
    }
  }
}

int WTSPPageGraphicControl::TabAt(Point p) const {
  const std::vector<Rect> tabs = TabRects();
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].Contains(p)) return int(i);
  return -1;
}

int WTSPPageGraphicControl::ImageAt(Point p) const {
  if (active_ < 0 || active_ >= int(pages_.size())) return -1;
  const auto& images = pages_[std::size_t(active_)].images;
  for (std::size_t k = 0; k < images.size(); ++k)
    if (ImageRect(k).Contains(p)) return int(k);
  return -1;
}

std::string WTSPPageGraphicControl::HintAt(Point p) const {
  if (p.y < TabRowBottom()) {
    int tab = TabAt(p);
    return tab >= 0 && tab < int(tabs_.size()) ? tabs_[std::size_t(tab)] : "";
  }
  int k = ImageAt(p);
  if (k < 0) return hint;
  const TImageData& im = pages_[std::size_t(active_)].images[std::size_t(k)];
  std::string name = DisabledNameOf(im.number);
  if (!name.empty() && im.number != kSkinModel) return GenerateLangPhrase(name);
  // A shortened caption shows whole as the hint.
  bool shortened = false;
  ShortCaption(im, ImageRect(std::size_t(k)).Width(), &shortened);
  return shortened ? im.caption : "";
}

void WTSPPageGraphicControl::MouseDown(MouseButton b, int shift, Point p) {
  last_down_ = p;
  if (b == MouseButton::kLeft && p.y < TabRowBottom()) {
    int tab = TabAt(p);
    if (tab >= 0 && tab != active_) {
      active_ = tab;
      if (OnTabClick) OnTabClick(*this, tab < int(tabs_.size()) ? tabs_[std::size_t(tab)] : "", tab);
      Invalidate();
    }
  }
  Control::MouseDown(b, shift, p);
}

void WTSPPageGraphicControl::MouseMove(int shift, Point p) {
  int tab = p.y < TabRowBottom() ? TabAt(p) : -1;
  int k = p.y >= TabRowBottom() ? ImageAt(p) : -1;
  bool changed = tab != hover_tab_;
  hover_tab_ = tab;
  if (active_ >= 0 && active_ < int(pages_.size())) {
    auto& images = pages_[std::size_t(active_)].images;
    for (std::size_t i = 0; i < images.size(); ++i) {
      bool h = int(i) == k;
      changed = changed || images[i].hover != h;
      images[i].hover = h;
    }
  }
  if (changed) Invalidate();
  Control::MouseMove(shift, p);
}

void WTSPPageGraphicControl::MouseLeave() {
  MouseMove(0, {-1, -1});
  Control::MouseLeave();
}

void WTSPPageGraphicControl::Click() {
  Point p = last_down_;
  if (p.y >= TabRowBottom()) {
    int k = ImageAt(p);
    if (k >= 0 && OnImageClick) {
      const TImageData& im = pages_[std::size_t(active_)].images[std::size_t(k)];
      std::string tab = active_ < int(tabs_.size()) ? tabs_[std::size_t(active_)] : "";
      OnImageClick(im.caption, im.number, tab, k, im.text);
      return;
    }
  }
  Control::Click();
}

}  // namespace quillon::controls
