// The launcher with the test-only probe plug-in: the window tests' stand-in for a user.
#include "app/process_arguments.hpp"
#include "app/run.hpp"
#include "probe_installer_starter.hpp"
#include "probe_plugin.hpp"

int main(int argc, char** argv) {
    velka::app::TestHooks hooks;
    hooks.plugins.push_back(std::make_unique<velka::e2e::ProbePlugin>());
    hooks.installer_starter = std::make_shared<velka::e2e::ProbeInstallerStarter>();
    velka::app::run_with_test_hooks(velka::app::process_arguments(argc, argv), std::move(hooks));
}
