#include "app/plugins.hpp"

#include "platform/gtk/single_instance_plugin.hpp"
#include "platform/gtk/window_state_plugin.hpp"
#include "platform/linux/opener_linux.hpp"

namespace velka::app {

std::unique_ptr<platform::gtk::Plugin> single_instance_plugin(SecondInstanceCallback on_second_instance) {
    return std::make_unique<platform::gtk::SingleInstancePlugin>(std::move(on_second_instance));
}

std::unique_ptr<platform::gtk::Plugin> window_state_plugin() {
    return std::make_unique<platform::gtk::WindowStatePlugin>(desktop::kAllStateFlags);
}

std::unique_ptr<OpenerPlugin> opener_plugin() {
    return std::make_unique<OpenerPlugin>(std::make_unique<platform::GioOpener>());
}

std::unique_ptr<UpdaterPlugin> updater_plugin() {
    return std::make_unique<UpdaterPlugin>();
}

}  // namespace velka::app
