#pragma once
// A release newer than the running launcher, as the update check found it: kept whole and installed
// exactly as found.

#include "formats/rfc3339.hpp"
#include "formats/url.hpp"
#include "update/install_settings.hpp"

#include <optional>
#include <string>

namespace velka::update {

struct AvailableUpdate {
    std::string version;  // canonical SemVer, leading "v"s removed
    std::optional<std::string> notes;
    std::optional<DateTime> pub_date;
    net::Url download_url;  // passed the download-link rule
    std::string signature;  // base64 of the minisign signature file of the package
    std::string current_version;
    InstallSettings install;
};

}  // namespace velka::update
