// quillon-pack: builds a mod installer from a manifest and the Quillon.exe stub.
#include <cstdio>
#include <string>
#include <vector>

#include "installer/app/main/skin_check.h"
#include "installer/platform/env.h"
#include "tools/common/tool_main.h"
#include "installer/util/text.h"
#include "tools/quillon-pack/manifest.h"

namespace {

constexpr const char* kUsage =
    "usage: quillon-pack --manifest MANIFEST.json --stub Quillon.exe --out Installer.exe\n";

int Run(const std::vector<std::string>& args) {
  std::string manifest, stub, out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::string* target = a == "--manifest" ? &manifest
                          : a == "--stub"   ? &stub
                          : a == "--out"    ? &out
                                            : nullptr;
    if (target == nullptr || i + 1 == args.size()) {
      std::fprintf(stderr, "quillon-pack: %s \"%s\"\n%s",
                   target == nullptr ? "unknown argument" : "missing value after", a.c_str(),
                   kUsage);
      return 2;
    }
    *target = args[++i];
  }
  if (manifest.empty() || stub.empty() || out.empty()) {
    std::fprintf(stderr, "quillon-pack: --manifest, --stub and --out are all required\n%s",
                 kUsage);
    return 2;
  }
  quillon::FileSystem& fs = *quillon::DefaultEnv().files;
  const quillon::Status s = quillon::pack::PackInstaller(fs, manifest, stub, out, quillon::CheckSkin);
  if (!s) {
    std::fprintf(stderr, "quillon-pack: %s\n", s.message().c_str());
    return 1;
  }
  std::printf("quillon-pack: wrote %s\n", out.c_str());
  return 0;
}

}  // namespace

QUILLON_TOOL_MAIN(Run)
