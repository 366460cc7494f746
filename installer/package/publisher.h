#pragma once

// The publisher whose site the installer links to (readme shortcut, uploader pages).
namespace quillon::publisher {
constexpr const char* kSiteAddress = "https://www.halvorn.com";
constexpr const char* kSiteHost = "www.halvorn.com";
}  // namespace quillon::publisher
