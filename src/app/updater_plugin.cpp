#include "app/updater_plugin.hpp"

#include "runtime/one_shot.hpp"

#include <memory>

namespace velka::app {

Result<Ok, std::string> UpdaterPlugin::initialize(platform::gtk::Application& app) {
    app_ = &app;
    return Ok{};
}

update::BeforeExit UpdaterPlugin::before_exit_step() {
    return [this]() -> asio::awaitable<void> {
        platform::gtk::Application* app = app_;
        if (app == nullptr) co_return;
        auto channel = runtime::make_one_shot<runtime::Signal>();
        // The posted work must be copyable; the sender travels in a shared pointer.
        auto done = std::make_shared<runtime::OneShotSender<runtime::Signal>>(std::move(channel.first));
        app->main_thread().post([app, done] {
            app->clean_up_before_exit();
            done->send(runtime::Signal{});
        });
        // No thread waits: a loop that has ended never runs the work, and the task then stays parked until
        // the runtime stops.
        (void)co_await channel.second.wait();
    };
}

}  // namespace velka::app
