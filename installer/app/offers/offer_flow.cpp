#include "installer/app/offers/offer_flow.h"

#include "installer/util/text.h"

namespace quillon::offers {

bool IsFixedOfferTitle(const std::string& title) {
  for (const char* fixed : kFixedOfferTitles)
    if (title == fixed) return true;
  return false;
}

OfferFlow::OfferFlow(OfferKit& kit, MainPages& pages, UiHandOver& hand_over)
    : kit_(kit), pages_(pages), hand_over_(hand_over) {}

void OfferFlow::Load(WindowRunState& state) {
  if (state.role != WindowRole::kInstaller || state.Hosted) return;
  slides_ = kit_.c32LoadSettingsSync();
  if (!slides_ || slides_->Count <= 0 || !slides_->Slides) return;
  for (std::int32_t s = 0; s < slides_->Count; ++s) {
    TC32Slide& slide = slides_->Slides[s];
    for (std::uint32_t b = 0; b < slide.CheckBoxCount && slide.CheckBoxes; ++b) {
      TC32CheckBox& box = slide.CheckBoxes[b];
      const std::u16string title(box.Title, std::char_traits<char16_t>::length(box.Title));
      const std::string text = Utf16ToUtf8(title);
      const bool fits = pages_.AddOfferRow(text, IsFixedOfferTitle(text));
      row_boxes_.push_back(&box);
      if (!fits) break;
    }
  }
  state.OffersShown = pages_.AnyOfferShown();
}

void OfferFlow::CollectChoices(WindowRunState& state) {
  state.OffersPending = false;
  state.OfferReserve = 0;
  if (row_boxes_.empty()) return;
  const auto& rows = pages_.OfferRows();
  for (std::size_t i = 0; i < row_boxes_.size() && i < rows.size(); ++i) {
    const bool chosen = rows[i].box->Checked();
    row_boxes_[i]->Checked = chosen ? 1 : 0;
    if (chosen) state.OfferReserve += 2;
  }
  state.OffersPending = true;
}

bool OfferFlow::StartInstall(WindowRunState& state, std::function<void()> on_complete) {
  if (state.Failed || !state.OffersPending || !slides_) return false;
  state_ = &state;
  on_complete_ = std::move(on_complete);
  return kit_.c32InstallAsync(slides_, [this](const std::u16string& text, int value, int done) {
    text_ = text;
    value_ = value;
    done_ = done;
    hand_over_.Send(kOfferProgressMessage, [this] { OnProgressMessage(); });
    return 1;
  });
}

void OfferFlow::OnProgressMessage() {
  ++reports_;
  if (value_ == 100 && !text_.empty()) pages_.SetProgress(pages_.Progress() + 2);
  if (done_ == 0) return;
  if (on_complete_) on_complete_();
  if (state_) state_->Busy = false;
  slides_ = nullptr;
  kit_.c32Finalize();
}

}  // namespace quillon::offers
