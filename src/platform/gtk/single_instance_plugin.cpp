/*
 * Runs the injected start decision during the application's build: a start that handed over ends
 * at once, the first instance keeps stop_listening until loop_ended, and any other outcome carries
 * on as a normal start.
 */
#include "platform/gtk/single_instance_plugin.hpp"

#include "platform/gtk/application.hpp"

#include <cstdio>
#include <cstdlib>

namespace velka::platform::gtk {

SingleInstancePlugin::SingleInstancePlugin(StartInstance start_instance, Callback on_second_instance,
                                           EndProcess end_process)
    : start_instance_(std::move(start_instance)),
      on_second_instance_(std::move(on_second_instance)),
      end_process_(std::move(end_process)) {
    if (!end_process_) {
        end_process_ = [] {
            // _Exit skips atexit handlers and stream flushing, so buffered output is flushed
            // first.
            std::fflush(nullptr);
            std::_Exit(0);
        };
    }
}

Result<Ok, std::string> SingleInstancePlugin::initialize(Application& app) {
    if (!start_instance_) return Ok{};
    // The callback captures this plug-in and the application by reference, so both must outlive
    // the listener; loop_ended stops it.
    auto start = start_instance_(app, [this, &app](desktop::Handover handover) {
        if (on_second_instance_) on_second_instance_(app, handover.arguments, handover.working_directory);
    });
    if (!start) return Ok{};
    switch (start->role) {
        case desktop::InstanceRole::handed_over:
            end_process_();
            break;
        case desktop::InstanceRole::first:
            stop_listening_ = std::move(start->stop_listening);
            break;
        case desktop::InstanceRole::unreachable_first:
            break;
    }
    return Ok{};
}

void SingleInstancePlugin::loop_ended(Application&) {
    if (stop_listening_) stop_listening_();
}

}  // namespace velka::platform::gtk
