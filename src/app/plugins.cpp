/*
 * Constructs the four plug-ins. The single-instance one gets a Linux starter that derives its
 * settings from the application identifier and wraps the platform guard so the framework can stop
 * its listener.
 */
#include "app/plugins.hpp"

#include "platform/gtk/single_instance_plugin.hpp"
#include "platform/gtk/window_state_plugin.hpp"
#include "platform/linux/opener_linux.hpp"
#include "platform/linux/single_instance_linux.hpp"

#include <optional>

namespace velka::app {

namespace {

// The Linux meeting of the launcher's starts: a lock and a socket in the user's private folder.
std::optional<platform::gtk::InstanceStart> start_linux_instance(platform::gtk::Application& app,
                                                                 desktop::HandoverCallback on_handover) {
    auto settings = platform::single_instance_settings_for_process(app.context().identifier);
    // Failing to get the settings, or failing to start, returns nullopt instead of an error, and
    // no stop callback exists in that case.
    if (!settings) return std::nullopt;
    auto start = platform::start_single_instance(*settings, std::move(on_handover), app.main_thread());
    if (!start) return std::nullopt;
    platform::gtk::InstanceStart role{start->role, {}};
    if (start->guard) {
        // The guard moves into shared ownership held by the stop_listening capture, so it stays
        // alive as long as that callback. Without a guard, stop_listening stays empty.
        std::shared_ptr<platform::SingleInstanceGuard> guard = std::move(start->guard);
        role.stop_listening = [guard] { guard->stop_listening(); };
    }
    return role;
}

}  // namespace

std::unique_ptr<platform::gtk::Plugin> single_instance_plugin(SecondInstanceCallback on_second_instance) {
    return std::make_unique<platform::gtk::SingleInstancePlugin>(start_linux_instance,
                                                                 std::move(on_second_instance));
}

std::unique_ptr<platform::gtk::Plugin> window_state_plugin() {
    return std::make_unique<platform::gtk::WindowStatePlugin>(desktop::kAllStateFlags);
}

std::unique_ptr<OpenerPlugin> opener_plugin() {
    // The plug-in owns the GIO opener it hands out through opener().
    return std::make_unique<OpenerPlugin>(std::make_unique<platform::GioOpener>());
}

std::unique_ptr<UpdaterPlugin> updater_plugin() {
    return std::make_unique<UpdaterPlugin>();
}

}  // namespace velka::app
