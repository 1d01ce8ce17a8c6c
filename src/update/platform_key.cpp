/*
 * Joins the build's operating-system and processor constants with a hyphen.
 */
#include "update/platform_key.hpp"

#include "core/app_constants.hpp"

namespace velka::update {

std::string build_platform_key() {
    std::string key(app::kOsName);
    key += '-';
    key += app::kArch;
    return key;
}

}  // namespace velka::update
