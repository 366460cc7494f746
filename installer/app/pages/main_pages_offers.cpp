#include "installer/app/pages/main_pages.h"
#include "installer/app/pages/page_layout.h"
#include "installer/skin/skin_painter.h"

// The offers page: the partner kit's offers as check-box rows under a choice between the full
// installation and the user's own.
namespace quillon {

using namespace ui;
using namespace controls;
using namespace page_layout;
namespace pal = skin::palette;

namespace {

constexpr Color kRowColor = FromDesignerColor(11316396);
constexpr Color kRowHover = FromDesignerColor(12895428);
constexpr int kOffersTop = 92;
constexpr int kRowLabelWidth = 300;

Font OfferFont(bool bold) {
  Font f;
  f.face = "Tahoma";
  f.size = 12;
  f.bold = bold;
  f.color = pal::kText;
  return f;
}

}  // namespace

void MainPages::BuildOffers(const skin::DefaultSkin& skin) {
  Surface& s = surface();
  check_box_ = skin.Get("check_box");
  auto box = [&](const char* name, int x, int y) {
    auto* b = s.Add<WTSPCheckBox>();
    b->name = name;
    b->SetSkin(check_box_);
    b->SetBounds(x, y, b->Width(), b->Height());
    b->cursor = Cursor::kHand;
    b->SetVisible(false);
    return b;
  };
  auto label = [&](const char* name, Control* beside, bool bold) {
    auto* l = s.Add<WTSPLabelColor>();
    l->name = name;
    l->SetFont(OfferFont(bold));
    l->SetFontColor(pal::kText);
    l->SetFontColorMouse(kWhite);
    l->SetShowAccelChar(false);
    l->SetBounds(beside->BoundsRect().right + 8, beside->Top() + 1, 40, 18);
    l->SetAutoSize(true);
    l->cursor = Cursor::kHand;
    l->SetVisible(false);
    return l;
  };
  chkCustomInstall = box("chkCustomInstall", kMargin, kOffersTop);
  lblCustomInstall = label("lblCustomInstall", chkCustomInstall, true);
  chkUserInstall = box("chkUserInstall", kMargin, kOffersTop + 30);
  lblUserInstall = label("lblUserInstall", chkUserInstall, true);
  chkCustomInstall->SetChecked(true);
  // A radio pair: the chosen one stays chosen when clicked again.
  chkCustomInstall->OnClick = [this](Control&) { SetFullInstall(true); };
  lblCustomInstall->OnClick = [this](Control&) { SetFullInstall(true); };
  chkUserInstall->OnClick = [this](Control&) { SetFullInstall(false); };
  lblUserInstall->OnClick = [this](Control&) { SetFullInstall(false); };

  chkToolBar = box("chkToolBar", kMargin, kLineTop + 10);
  lblToolBar = label("lblToolBar", chkToolBar, false);
  lblMoreInfo = label("lblMoreInfo", lblToolBar, false);
  chkFavorite = box("chkFavorite", kMargin, kLineTop + 40);
  lblFavorite = label("lblFavorite", chkFavorite, false);
  chkShorcut = box("chkShorcut", kMargin, kLineTop + 70);
  lblShorcut = label("lblShorcut", chkShorcut, false);
  for (auto [b, l] : {std::pair<WTSPCheckBox*, WTSPLabelColor*>{chkToolBar, lblToolBar},
                      {chkFavorite, lblFavorite}, {chkShorcut, lblShorcut}})
    l->OnClick = [b = b](Control&) { b->SetChecked(!b->Checked()); };
  next_offer_top_ = chkUserInstall->Top() + 30;
}

bool MainPages::AddOfferRow(const std::string& title, bool fixed) {
  Surface& s = surface();
  TchkItem row;
  row.fixed = fixed;
  row.box = s.Add<WTSPCheckBox>();
  row.box->name = "chkOffer" + std::to_string(offer_rows_.size() + 1);
  row.box->SetSkin(check_box_);
  row.box->SetBounds(chkCustomInstall->Left() + 20, next_offer_top_, row.box->Width(), row.box->Height());
  row.box->SetEnabled(false);
  row.box->SetVisible(false);
  row.box->tab_order = kOfferRowsTabOrder;
  row.label = s.Add<WTSPLabelColor>();
  row.label->name = "lblOffer" + std::to_string(offer_rows_.size() + 1);
  row.label->SetFont(OfferFont(false));
  row.label->SetFontColor(kRowColor);
  row.label->SetFontColorMouse(kRowHover);
  row.label->SetShowAccelChar(false);
  row.label->SetWordWrap(true);
  row.label->SetBounds(row.box->BoundsRect().right + 7, next_offer_top_, kRowLabelWidth, 18);
  row.label->SetAutoSize(true);
  row.label->SetCaption(title);
  row.label->SetVisible(false);
  WTSPCheckBox* box = row.box;
  WTSPLabelColor* label = row.label;
  label->OnClick = [box](Control&) {
    if (box->Enabled()) box->SetChecked(!box->Checked());
  };
  label->OnMouseEnter = [box](Control&) { box->SetMouse(true); };
  label->OnMouseLeave = [box](Control&) { box->SetMouse(false); };
  box->OnMouseEnter = [label](Control&) { label->SetFontColor(kRowHover); };
  box->OnMouseLeave = [label](Control&) { label->SetFontColor(kRowColor); };
  bool fits = true;
  if (!fixed) {
    next_offer_top_ += label->Height() + 8;
    fits = next_offer_top_ <= btnInstall->Top() - 20;
    row.shown = fits;
  }
  offer_rows_.push_back(row);
  Refresh();
  return fits;
}

bool MainPages::AnyOfferShown() const {
  for (const TchkItem& row : offer_rows_)
    if (row.shown) return true;
  return false;
}

std::vector<bool> MainPages::OfferChoices() const {
  std::vector<bool> choices;
  for (const TchkItem& row : offer_rows_) choices.push_back(row.box->Checked());
  return choices;
}

void MainPages::PrepareOffers() {
  offers_prepared_ = true;
  // A row that found no room stays hidden: the player never saw it, so it is never chosen.
  for (const TchkItem& row : offer_rows_) row.box->SetChecked(!row.fixed && row.shown);
  StyleOfferRows();
}

void MainPages::SetFullInstall(bool full) {
  chkCustomInstall->SetChecked(full);
  chkUserInstall->SetChecked(!full);
  StyleOfferRows();
}

void MainPages::StyleOfferRows() {
  const bool full = chkCustomInstall->Checked();
  for (const TchkItem& row : offer_rows_) {
    if (row.fixed || !row.shown) continue;
    if (full) row.box->SetChecked(true);
    row.box->SetEnabled(!full);
    row.label->SetEnabled(!full);
    row.label->SetFontColor(full ? pal::kDisabled : kRowColor);
    row.label->SetFontColorMouse(full ? pal::kDisabled : kRowHover);
    row.box->cursor = row.label->cursor = full ? Cursor::kDefault : Cursor::kHand;
  }
}

}  // namespace quillon
