#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "installer/platform/file_system.h"
#include "installer/platform/shell.h"

namespace quillon::offers {

// The offer list in the layout the main window reads. Strings are UTF-16, zero-terminated.
struct TC32CheckBox {
  char16_t Title[1024] = {};
  std::uint32_t Checked = 0;  // written by the window: 1 chosen, 0 not
};

struct TC32Slide {
  const char16_t* Name = nullptr;
  const char16_t* Description = nullptr;
  const char16_t* LicenseUrl = nullptr;
  const char16_t* ConfidentialUrl = nullptr;
  std::uint32_t CheckBoxCount = 0;
  TC32CheckBox* CheckBoxes = nullptr;
};

struct TC32Slides {
  std::int32_t Count = 0;
  TC32Slide* Slides = nullptr;
};

// Progress of an install: (text, value, done); returns 1. Called on the kit's own thread; done is
// non-zero on the last call.
using C32Callback = std::function<int(const std::u16string& text, int value, int done)>;

// The name of the file beside the installer that lists the offers. Without it nothing is offered.
inline constexpr char kOffersFileName[] = "offers.json";

// The partner offer kit. Offers come only from offers.json in the installer's folder, each a
// title and an https page; installing a chosen offer opens its page in the browser. The kit never
// downloads or runs anything.
//
// offers.json: {"offers": [{"title": "...", "page": "https://..."}, ...]}
class OfferKit {
 public:
  OfferKit(FileSystem& files, Shell& shell, std::string installer_folder);
  ~OfferKit();
  OfferKit(const OfferKit&) = delete;
  OfferKit& operator=(const OfferKit&) = delete;

  // The placement identifier (short decimal text) says which installer asks.
  void c32ApiInit(const std::u16string& placement);
  // The offers, or null when there are none or the file is unusable (see LastError). The list
  // stays valid until c32Finalize.
  TC32Slides* c32LoadSettingsSync();
  // Opens the page of every chosen check box of `slides` (the list c32LoadSettingsSync gave) on
  // the kit's thread, reporting each through `callback` (value 100 when opened, 0 when not) and
  // then a last call with done = 1. False when there is no list or an install already ran.
  bool c32InstallAsync(TC32Slides* slides, C32Callback callback);
  // Ends the kit: the list is released. May be called from the last callback's hand-over. The
  // kit's thread is joined when the kit goes, so a window that hands reports over stops doing
  // so (and lets a waiting report go) before it destroys the kit.
  void c32Finalize();

  const std::string& Placement() const { return placement_; }
  // Why the last load gave no offers ("" when there simply was no file).
  const std::string& LastError() const { return last_error_; }

 private:
  struct Offer {
    std::u16string title;
    std::string page;
  };
  bool ReadOffers(std::vector<Offer>* offers);

  FileSystem& files_;
  Shell& shell_;
  std::string folder_;
  std::string placement_;
  std::string last_error_;
  std::vector<Offer> offers_;
  std::unique_ptr<TC32Slides> slides_;
  std::vector<TC32Slide> slide_items_;
  std::vector<TC32CheckBox> boxes_;
  std::thread worker_;
  bool installing_ = false;
};

// Only https addresses with a host are opened.
bool IsHttpsAddress(const std::string& address);

}  // namespace quillon::offers
