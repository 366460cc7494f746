#pragma once
#include <string>

namespace quillon {

// The uploader's profile page: `site` + "/" + the language code in lower case + "/user/" + the
// name percent-encoded + "/". Of the name's UTF-8 bytes, letters, digits and "~._-()" stay;
// every other byte becomes "%" and two upper-case hexadecimal digits.
std::string UploaderLink(const std::string& site, const std::string& language, const std::string& name);

}  // namespace quillon
