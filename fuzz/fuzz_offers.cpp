// offers.json beside the installer: any text read by the offer kit, and the list it gives.
#include <cstdint>
#include <string>

#include "installer/app/offers/offer_kit.h"
#include "installer/platform/fake/fake_shell.h"
#include "installer/platform/fake/memory_file_system.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryFileSystem files;
  FakeShell shell(&files);
  files.WriteWholeFile("C:\\Downloads\\offers.json",
                       std::string(reinterpret_cast<const char*>(data), size));
  offers::OfferKit kit(files, shell, "C:\\Downloads");
  kit.c32ApiInit(u"1");
  if (offers::TC32Slides* slides = kit.c32LoadSettingsSync()) {
    for (std::int32_t i = 0; i < slides->Count; ++i) {
      const offers::TC32Slide& slide = slides->Slides[i];
      if (slide.CheckBoxCount != 1 || slide.CheckBoxes[0].Title[0] == 0) __builtin_trap();
    }
  }
  kit.c32Finalize();
  return 0;
}
