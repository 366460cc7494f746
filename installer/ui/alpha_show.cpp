/*
 * Fades a form in and out by wrapping its OnShow and OnCloseQuery handlers and stepping alpha on a
 * 25 ms timer. A close asked for while alpha is above 0 is refused and starts the fade-out. At 0,
 * Tick marks the close as final and calls Close again, which then passes.
 */
#include "installer/ui/alpha_show.h"

#include <algorithm>

namespace quillon::ui {

TmiAlphaShow::TmiAlphaShow(Form* form, TimerService* timers) : form_(form), timer_(timers) {
  timer_.SetInterval(25);
  timer_.OnTimer = [this] { Tick(); };
  form_->SetAlpha(0);
  next_show_ = std::move(form_->OnShow);
  next_close_query_ = std::move(form_->OnCloseQuery);
  form_->OnShow = [this] {
    closing_ = false;
    closed_for_good_ = false;
    form_->SetAlpha(0);
    timer_.SetEnabled(true);
    if (next_show_) next_show_();
  };
  form_->OnCloseQuery = [this] {
    if (next_close_query_ && !next_close_query_()) return false;
    // closed_for_good_ lets Tick's own Close through, and ending_session closes at once with no
    // fade.
    if (closed_for_good_ || form_->ending_session) return true;
    if (form_->Alpha() <= 0) return true;
    // Refuse this close and fade out; the close comes again at 0.
    closing_ = true;
    timer_.SetEnabled(true);
    return false;
  };
}

TmiAlphaShow::~TmiAlphaShow() {
  form_->OnShow = std::move(next_show_);
  form_->OnCloseQuery = std::move(next_close_query_);
}

void TmiAlphaShow::SetAlphaSpeed(int speed) { speed_ = std::clamp(speed, 1, 20); }

void TmiAlphaShow::Tick() {
  int alpha = form_->Alpha();
  if (!closing_) {
    // Snaps once one more step would pass 255 - speed: at speed 20, 220 goes to 255 because 240 >
    // 235.
    if (alpha + speed_ > 255 - speed_) {
      form_->SetAlpha(255);
      timer_.SetEnabled(false);
    } else {
      form_->SetAlpha(alpha + speed_);
    }
    return;
  }
  // Below the speed it steps by one, so at speed 7 it runs 10, 3, 2, 1, 0.
  alpha -= alpha < speed_ ? 1 : speed_;
  if (alpha <= 0) {
    form_->SetAlpha(0);
    timer_.SetEnabled(false);
    closing_ = false;
    closed_for_good_ = true;
    form_->Close();
    return;
  }
  form_->SetAlpha(alpha);
}

}  // namespace quillon::ui
