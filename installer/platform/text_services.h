#pragma once
#include <cstddef>
#include <string>

#include "installer/util/code_page.h"
#include "installer/util/md5.h"

namespace quillon {

// Text and hashing services whose answer depends on the system.

// The code page text files without a byte-order mark are kept in. Windows: the system's ANSI
// code page (CP_ACP). Elsewhere: $QUILLON_CODEPAGE when it names 1251 or 1252, else 1252, since
// Linux keeps no such setting and Western European is the most common game installation.
const CodePage& SystemCodePage();

// The user's decimal separator ("." or ","). Windows: the user locale's setting; elsewhere the
// LC_NUMERIC locale of the environment ("." when it names none or an unknown one).
std::string UserDecimalSeparator();

// MD5 through the system's hashing service where there is one (CryptoAPI on Windows).
Md5Digest SystemMd5(const void* data, std::size_t size);

}  // namespace quillon
