/*
 * Builds an installer's parameter string from InstallSettings. installer_parameters picks the
 * parameter list for an executable or for msiexec by installer kind and joins it with single
 * spaces. On the executable path each launch argument is quoted on its own with
 * quote_installer_argument. On the Windows Installer path the launch arguments are escaped and
 * packed into one quoted property value. The relaunch setting decides whether the parameters that
 * make the installer start the launcher again are added.
 */
#include "update/installer_command.hpp"

#include <vector>

namespace velka::update {

namespace {

// Joins with single spaces and adds no quoting. An empty list gives an empty string, and empty
// parts still keep their separating spaces.
std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ' ';
        text += parts[i];
    }
    return text;
}

// Inside a quoted Windows Installer property value a double quote is written twice.
std::string escape_property_value(std::string_view value) {
    std::string out;
    for (char c : value) {
        // Example: a"b becomes a""b, so a quote inside LAUNCHAPPARGS="..." does not end the value
        // early.
        if (c == '"') out += '"';
        out += c;
    }
    return out;
}

std::vector<std::string> executable_parameters(const InstallSettings& settings) {
    std::vector<std::string> parts;
    // Passive and quiet each add one switch before /UPDATE; basic UI adds none here.
    switch (settings.install_mode) {
        case InstallMode::passive:
            parts.emplace_back("/P");
            break;
        case InstallMode::quiet:
            parts.emplace_back("/S");
            break;
        case InstallMode::basic_ui:
            break;
    }
    parts.emplace_back("/UPDATE");
    if (settings.relaunch) {
        // /R is added only outside basic UI mode. /ARGS is followed by each launch argument quoted
        // separately, so an argument holding spaces stays one argument.
        if (settings.install_mode != InstallMode::basic_ui) parts.emplace_back("/R");
        parts.emplace_back("/ARGS");
        for (const auto& argument : settings.launch_arguments)
            parts.push_back(quote_installer_argument(argument));
    }
    // Configured installer arguments come last, after the launch arguments, and are appended
    // unquoted.
    parts.insert(parts.end(), settings.installer_arguments.begin(), settings.installer_arguments.end());
    return parts;
}

std::vector<std::string> windows_installer_parameters(std::string_view package_path,
                                                      const InstallSettings& settings) {
    std::vector<std::string> parts;
    parts.emplace_back("/i");
    // Quoted: the user's temporary folder may well contain spaces.
    parts.push_back("\"" + std::string(package_path) + "\"");
    switch (settings.install_mode) {
        case InstallMode::passive:
            parts.emplace_back("/passive");
            break;
        case InstallMode::quiet:
            parts.emplace_back("/quiet");
            break;
        case InstallMode::basic_ui:
            parts.emplace_back("/qb+");
            break;
    }
    parts.emplace_back("/promptrestart");
    // Here the configured arguments come before the relaunch properties, the reverse of the
    // executable order.
    parts.insert(parts.end(), settings.installer_arguments.begin(), settings.installer_arguments.end());
    if (settings.relaunch) {
        // Each launch argument is escaped on its own, then all are joined with spaces into one
        // quoted value. Example: ["a b", "c"] gives LAUNCHAPPARGS="a b c".
        std::vector<std::string> escaped;
        for (const auto& argument : settings.launch_arguments)
            escaped.push_back(escape_property_value(argument));
        parts.emplace_back("AUTOLAUNCHAPP=True");
        parts.push_back("LAUNCHAPPARGS=\"" + join(escaped) + "\"");
    }
    return parts;
}

}  // namespace

std::string quote_installer_argument(std::string_view argument) {
    // An empty argument is quoted, because unquoted it would vanish from the command line. A slash
    // also forces quoting.
    if (!argument.empty() && argument.find_first_of(" \t\n\v/\"") == std::string_view::npos) {
        return std::string(argument);
    }
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            // Backslashes are counted rather than copied at once, since how many to write depends
            // on the character that follows them.
            ++backslashes;
            continue;
        }
        // Backslashes are literal except before a quote, where each must be doubled.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows: double any backslashes before it.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::string installer_parameters(InstallerKind kind, std::string_view package_path,
                                 const InstallSettings& settings) {
    // Any kind other than executable takes the msiexec list. That is the only list that uses
    // package_path.
    return join(kind == InstallerKind::executable ? executable_parameters(settings)
                                                  : windows_installer_parameters(package_path, settings));
}

}  // namespace velka::update
