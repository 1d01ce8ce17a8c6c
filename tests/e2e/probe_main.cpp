// The launcher with the test-only probe plug-in: the window tests' stand-in for a user.
#include "app/run.hpp"
#include "probe_plugin.hpp"

int main() {
    std::vector<std::unique_ptr<velka::platform::gtk::Plugin>> plugins;
    plugins.push_back(std::make_unique<velka::e2e::ProbePlugin>());
    velka::app::run_with_plugins(std::move(plugins));
}
