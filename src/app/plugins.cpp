#include "app/plugins.hpp"

#include "platform/linux/opener_linux.hpp"

namespace velka::app {

std::unique_ptr<platform::gtk::Plugin> single_instance_plugin(SecondInstanceCallback) {
    return nullptr;  // slot: the single-instance hand-over plugs in here
}

std::unique_ptr<platform::gtk::Plugin> window_state_plugin() {
    return nullptr;  // slot: the window-state file plugs in here
}

std::unique_ptr<OpenerPlugin> opener_plugin() {
    return std::make_unique<OpenerPlugin>(std::make_unique<platform::GioOpener>());
}

std::unique_ptr<platform::gtk::Plugin> updater_plugin(const shell::UpdaterSettings&) {
    return nullptr;  // slot: the signed self-update plugs in here
}

}  // namespace velka::app
