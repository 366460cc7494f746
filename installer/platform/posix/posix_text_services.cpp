#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>

#include "installer/platform/text_services.h"

namespace quillon {

const CodePage& SystemCodePage() {
  static const CodePage* page = [] {
    const char* wanted = std::getenv("QUILLON_CODEPAGE");
    const CodePage* chosen =
        wanted ? SingleByteCodePage(std::strtoul(wanted, nullptr, 10)) : nullptr;
    return chosen ? chosen : SingleByteCodePage(1252);
  }();
  return *page;
}

std::string UserDecimalSeparator() {
  // A locale object of its own leaves the process's C locale alone.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return ".";
  std::string separator = nl_langinfo_l(RADIXCHAR, numeric);
  freelocale(numeric);
  return separator.empty() ? "." : separator;
}

Md5Digest SystemMd5(const void* data, std::size_t size) { return ComputeMd5(data, size); }

}  // namespace quillon
