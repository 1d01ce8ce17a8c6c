#include "platform/gtk/single_instance_plugin.hpp"

#include "platform/gtk/application.hpp"

#include <cstdio>
#include <cstdlib>

namespace velka::platform::gtk {

SingleInstancePlugin::SingleInstancePlugin(Callback on_second_instance, EndProcess end_process)
    : on_second_instance_(std::move(on_second_instance)), end_process_(std::move(end_process)) {
    if (!end_process_) {
        end_process_ = [] {
            std::fflush(nullptr);
            std::_Exit(0);
        };
    }
}

Result<Ok, std::string> SingleInstancePlugin::initialize(Application& app) {
    auto settings = single_instance_settings_for_process(app.context().identifier);
    if (!settings) return Ok{};
    auto start = start_single_instance(
        *settings,
        [this, &app](desktop::Handover handover) {
            if (on_second_instance_) on_second_instance_(app, handover.arguments, handover.working_directory);
        },
        app.main_thread());
    if (!start) return Ok{};
    switch (start->role) {
        case desktop::InstanceRole::handed_over:
            end_process_();
            break;
        case desktop::InstanceRole::first:
            guard_ = std::move(start->guard);
            break;
        case desktop::InstanceRole::unreachable_first:
            break;
    }
    return Ok{};
}

void SingleInstancePlugin::loop_ended(Application&) {
    if (guard_) guard_->stop_listening();
}

}  // namespace velka::platform::gtk
