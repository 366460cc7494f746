#pragma once
#include <functional>
#include <string>
#include <vector>

#include "installer/app/offers/hand_over.h"
#include "installer/app/offers/offer_kit.h"
#include "installer/app/pages/main_pages.h"
#include "installer/app/window/run_state.h"

namespace quillon::offers {

// Offers that are never made, whatever the kit lists: their rows stay hidden and unchosen.
inline constexpr const char* kFixedOfferTitles[] = {
    "Coupon Bar: discount coupons in your browser",
    "Music Downloader helper",
};
bool IsFixedOfferTitle(const std::string& title);

// The main window's side of the offer kit: rows on the offers page, the choices and progress
// reserve at the start of a run, the kit's install after a successful run and its reports
// handed over to the window's thread.
class OfferFlow {
 public:
  OfferFlow(OfferKit& kit, MainPages& pages, UiHandOver& hand_over);

  // Window creation, after the kit was greeted: in the installer role outside hosted mode, adds
  // a row per offered check box. OffersShown tells whether any row has room.
  void Load(WindowRunState& state);
  // Start of a run (the manager has not failed): each row's choice goes to its check box and
  // every chosen one keeps 2 progress points back.
  void CollectChoices(WindowRunState& state);
  // After the run. With chosen offers and no failure the kit installs them; `on_complete` then
  // runs after its last report. False when nothing was started (the caller completes at once).
  bool StartInstall(WindowRunState& state, std::function<void()> on_complete);
  // The kit's report, on the window's thread.
  void OnProgressMessage();

  int ReportsSeen() const { return reports_; }

 private:
  OfferKit& kit_;
  MainPages& pages_;
  UiHandOver& hand_over_;
  TC32Slides* slides_ = nullptr;
  // The kit's check box behind each row, in row order.
  std::vector<TC32CheckBox*> row_boxes_;
  WindowRunState* state_ = nullptr;
  std::function<void()> on_complete_;
  // The last report, kept for the window's thread.
  std::u16string text_;
  int value_ = 0;
  int done_ = 0;
  int reports_ = 0;
};

}  // namespace quillon::offers
