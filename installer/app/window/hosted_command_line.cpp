#include "installer/app/window/hosted_command_line.h"

namespace quillon {

TMParams ParseHostedCommandLine(const std::vector<std::string>& arguments) {
  TMParams params;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& key = arguments[i];
    const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
    if (key == "h-" || key == "hm-") {
      params.Path = value;
      params.Hosted = true;
    } else if (key == "w-") {
      params.HostName = value;
    } else if (key == "mn-") {
      params.ModelName = value;
    } else if (key == "gp-") {
      params.ModelPath = value;
    }
  }
  return params;
}

}  // namespace quillon
