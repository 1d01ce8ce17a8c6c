// The installation's before-exit step as start-up composes it: run from a task on the async runtime, it
// has the window framework clean up on the main thread, so the window-state file is written while the
// window still stands and the launcher keeps running (the installer may still fail to start).
#include "app/updater_plugin.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/window_state_plugin.hpp"
#include "runtime/runtime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace velka::app {
namespace {

namespace gtk = platform::gtk;

constexpr const char* kIdentifier = "com.tamrahallorine.velka.launcher.before-exit-test";

std::optional<std::string> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

gtk::WindowConfig test_window() {
    gtk::WindowConfig config;
    config.label = "main";
    config.title = "before-exit test";
    config.url = "index.html";
    config.width = 640;
    config.height = 480;
    config.create = false;
    return config;
}

// An installation's view: the step, from a task on the runtime; then, back on the main thread, what the
// file holds at that moment is kept and the window is closed, which ends the loop.
asio::awaitable<void> run_step_then_close(update::BeforeExit step, gtk::Application* app,
                                          std::filesystem::path file, std::optional<std::string>* seen,
                                          bool* window_stood, GtkWindow* window) {
    co_await step();
    app->main_thread().post([app, file, seen, window_stood, window] {
        *seen = read_file(file);
        *window_stood = app->window("main") != nullptr;
        gtk_widget_destroy(GTK_WIDGET(window));
    });
}

TEST(BeforeExitStep, WritesTheWindowStateFileWhileTheWindowStillStands) {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    if (std::getenv("DISPLAY") == nullptr || config_home == nullptr)
        GTEST_SKIP() << "needs a display and a private XDG_CONFIG_HOME (with-xvfb.sh)";
    const auto file = std::filesystem::path(config_home) / kIdentifier / ".window-state.json";
    std::filesystem::remove(file);

    runtime::Runtime runtime({.workers = 1, .blocking_threads = 1});
    gtk::Builder builder;
    builder.plugin(std::make_unique<gtk::WindowStatePlugin>());
    auto updater = std::make_unique<UpdaterPlugin>();
    update::BeforeExit step = updater->before_exit_step();
    builder.plugin(std::move(updater));
    builder.async_runtime(runtime);

    bool existed_before_step = true;
    bool window_stood = false;
    std::optional<std::string> after_step;
    builder.setup([&](gtk::Application& app) -> Result<Ok, std::string> {
        auto window = app.create_window(test_window(), nullptr);
        if (!window) return fail(window.error());
        existed_before_step = std::filesystem::exists(file);
        runtime::spawn_detached(
            runtime.executor(),
            run_step_then_close(step, &app, file, &after_step, &window_stood, window.value()->gtk_window()));
        return Ok{};
    });
    gtk::FrameworkContext context;
    context.identifier = kIdentifier;
    context.windows = {test_window()};
    auto app = builder.build(std::move(context));
    ASSERT_TRUE(app.ok()) << app.error();
    auto code = app.value()->run();
    ASSERT_TRUE(code.ok()) << code.error();
    EXPECT_EQ(code.value(), 0);

    EXPECT_FALSE(existed_before_step);
    EXPECT_TRUE(window_stood) << "the step must leave the application running";
    ASSERT_TRUE(after_step.has_value()) << "the step wrote no window-state file";
    const auto saved = nlohmann::json::parse(*after_step, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << *after_step;
    ASSERT_TRUE(saved.contains("main")) << *after_step;
    EXPECT_EQ(saved["main"].value("width", 0), 640);
    EXPECT_EQ(saved["main"].value("height", 0), 480);
    EXPECT_EQ(saved["main"].value("visible", false), true);
}

}  // namespace
}  // namespace velka::app
