#include "installer/app/offers/offer_kit.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "installer/platform/whole_file.h"
#include "installer/util/path.h"
#include "installer/util/text.h"

namespace quillon::offers {

using nlohmann::json;

bool IsHttpsAddress(const std::string& address) {
  constexpr std::string_view kScheme = "https://";
  if (address.size() <= kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"') return false;
  const char host = address[kScheme.size()];
  return host != '/' && host != '?' && host != '#' && host != ':' && host != '@';
}

OfferKit::OfferKit(FileSystem& files, Shell& shell, std::string installer_folder)
    : files_(files), shell_(shell), folder_(std::move(installer_folder)) {}

OfferKit::~OfferKit() {
  if (worker_.joinable()) worker_.join();
}

void OfferKit::c32ApiInit(const std::u16string& placement) { placement_ = Utf16ToUtf8(placement); }

bool OfferKit::ReadOffers(std::vector<Offer>* offers) {
  const std::string path = path::Join(folder_, kOffersFileName);
  if (!files_.FileExists(path)) return false;
  std::string text;
  if (const Status s = ReadWholeFile(files_, path, &text); !s) {
    last_error_ = s.message();
    return false;
  }
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("offers") || !doc["offers"].is_array()) {
    last_error_ = "offers.json: expected an object with an \"offers\" list";
    return false;
  }
  for (const json& item : doc["offers"]) {
    if (!item.is_object() || !item.contains("title") || !item["title"].is_string() ||
        !item.contains("page") || !item["page"].is_string()) {
      last_error_ = "offers.json: every offer needs a \"title\" and a \"page\" text";
      return false;
    }
    Offer offer{Utf8ToUtf16(item["title"].get<std::string>()), item["page"].get<std::string>()};
    if (offer.title.empty() || offer.title.size() >= sizeof(TC32CheckBox::Title) / sizeof(char16_t)) {
      last_error_ = "offers.json: an offer's title must have 1 to 1023 characters";
      return false;
    }
    if (!IsHttpsAddress(offer.page)) {
      last_error_ = "offers.json: \"" + offer.page + "\" is not an https address";
      return false;
    }
    offers->push_back(std::move(offer));
  }
  return true;
}

TC32Slides* OfferKit::c32LoadSettingsSync() {
  last_error_.clear();
  if (slides_) return slides_.get();
  std::vector<Offer> offers;
  if (!ReadOffers(&offers) || offers.empty()) return nullptr;
  offers_ = std::move(offers);
  // One slide per offer, each with its one check box.
  boxes_.assign(offers_.size(), TC32CheckBox{});
  slide_items_.assign(offers_.size(), TC32Slide{});
  for (std::size_t i = 0; i < offers_.size(); ++i) {
    std::copy(offers_[i].title.begin(), offers_[i].title.end(), boxes_[i].Title);
    slide_items_[i].Name = offers_[i].title.c_str();
    slide_items_[i].CheckBoxCount = 1;
    slide_items_[i].CheckBoxes = &boxes_[i];
  }
  slides_ = std::make_unique<TC32Slides>();
  slides_->Count = static_cast<std::int32_t>(slide_items_.size());
  slides_->Slides = slide_items_.data();
  return slides_.get();
}

bool OfferKit::c32InstallAsync(TC32Slides* slides, C32Callback callback) {
  if (!slides || slides != slides_.get() || installing_ || !callback) return false;
  installing_ = true;
  // The thread gets its own copy of what it opens: the window may finalize the kit from the last
  // callback's hand-over, while this thread still waits in that call.
  std::vector<Offer> chosen;
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i].Checked != 0) chosen.push_back(offers_[i]);
  Shell* shell = &shell_;
  worker_ = std::thread([shell, chosen = std::move(chosen), callback = std::move(callback)] {
    for (const Offer& offer : chosen) {
      const bool opened = IsHttpsAddress(offer.page) && shell->OpenUrl(offer.page) == err::kSuccess;
      callback(offer.title, opened ? 100 : 0, 0);
    }
    callback(u"", 100, 1);
  });
  return true;
}

void OfferKit::c32Finalize() {
  // Called from the UI thread while the kit's thread still waits for its last call to return:
  // joining here would wait for ourselves, so the thread is joined when the kit goes.
  slides_.reset();
  slide_items_.clear();
  boxes_.clear();
  offers_.clear();
}

}  // namespace quillon::offers
