/*
 * Refuses every installer start with a fixed diagnostic text, whatever the program kind, package
 * path or parameters.
 */
#include "platform/linux/installer_starter_linux.hpp"

namespace velka::platform {

Result<Ok, std::string> RefusingInstallerStarter::start(InstallerProgram, const std::string&,
                                                        const std::string&) {
    return fail(std::string("no installer kind can be started on Linux"));
}

}  // namespace velka::platform
