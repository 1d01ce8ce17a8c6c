/*
 * Maps the configuration's install-mode text to an InstallMode by exact, case-sensitive match; any
 * other spelling yields nothing.
 */
#include "update/install_settings.hpp"

namespace velka::update {

std::optional<InstallMode> parse_install_mode(std::string_view text) {
    if (text == "passive") return InstallMode::passive;
    if (text == "quiet") return InstallMode::quiet;
    if (text == "basicUi") return InstallMode::basic_ui;
    return std::nullopt;
}

}  // namespace velka::update
