#include "app/run.hpp"

#include "app/fatal.hpp"
#include "app/large_stack_thread.hpp"
#include "app/launcher_context.hpp"
#include "app/main_window.hpp"
#include "app/plugins.hpp"
#include "app/startup_texts.hpp"
#include "net/service_origins.hpp"
#include "platform/gtk/application.hpp"
#include "platform/linux/file_access_linux.hpp"
#include "platform/linux/game_roots_linux.hpp"
#include "platform/linux/installer_starter_linux.hpp"
#include "platform/linux/secret_store.hpp"
#include "runtime/runtime.hpp"
#include "shell/app_state.hpp"
#include "shell/dispatcher.hpp"

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace velka::app {

namespace {

[[noreturn]] void fatal_while_running(const std::string& description) {
    fatal(std::string(kErrorWhileRunning) + ": " + description);
}

void report_build_configuration() {
    if (const auto& failure = net::service_origins()) {
        const std::string line = std::string(kInvalidBuildConfiguration) + *failure + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace

void run(std::vector<std::string> process_arguments) {
    run_with_test_hooks(std::move(process_arguments), {});
}

void run_with_test_hooks(std::vector<std::string> process_arguments, TestHooks hooks) {
    // 1. The build configuration, once, before anything else; start-up goes on either way.
    report_build_configuration();

    // 2-3. The framework's builder and the plug-ins, initialised in this order when the app is built.
    platform::gtk::Builder builder;
    builder.plugin(single_instance_plugin(on_second_instance));
    builder.plugin(window_state_plugin());
    std::unique_ptr<OpenerPlugin> opener = opener_plugin();
    platform::Opener& system_opener = opener->opener();
    builder.plugin(std::move(opener));
    std::unique_ptr<UpdaterPlugin> updater = updater_plugin();
    update::BeforeExit before_exit = updater->before_exit_step();
    builder.plugin(std::move(updater));
    for (auto& plugin : hooks.plugins) builder.plugin(std::move(plugin));

    // 4. Shared state. It lives until the process ends (this function never returns), and the framework
    // stops the runtime before the last view goes away.
    runtime::Runtime runtime;
    platform::LinuxGameRoots game_roots = platform::LinuxGameRoots::from_environment();
    platform::LinuxFileAccess game_files;
    shell::AppState state{runtime, system_opener};
    state.games.emplace(games::GamesContext{runtime.blocking_pool(), game_roots, game_files});
    // The session token lives in the desktop's Secret Service; a person is at the screen, so a locked
    // keyring may ask to be unlocked. A finished sign-in brings "main" to the front, on the main thread.
    platform::SecretServiceStore credentials({.may_prompt = true});
    std::atomic<platform::gtk::Application*> running_app{nullptr};
    state.tokens = std::make_shared<session::TokenStore>(credentials, std::string(net::api_base_text()));
    state.credentials = &credentials;
    // An installation hands the installer the process's own arguments, and lets the framework clean up
    // (the window state is saved) just before the installer starts. Update packages are Windows
    // installers: here every start is refused after the verified download.
    state.launch_arguments = std::move(process_arguments);
    state.installer.before_exit = std::move(before_exit);
    state.installer.starter = hooks.installer_starter
                                  ? std::move(hooks.installer_starter)
                                  : std::make_shared<platform::RefusingInstallerStarter>();
    state.session.emplace(session::SessionServices::for_launcher(
        runtime.executor(), runtime.blocking_pool(), system_opener, [&running_app] {
            platform::gtk::Application* app = running_app.load();
            if (!app) return;
            app->main_thread().post([app] {
                if (platform::gtk::Window* window = app->window(kMainWindowLabel)) (void)window->set_focus();
            });
        }));
    builder.async_runtime(runtime);

    // 5. The command handler and the setup hook.
    builder.invoke_handler(
        [&state](platform::CommandCall call) { return shell::dispatch_command(state, std::move(call)); });
    builder.setup(create_main_window);

    // 6. The application context, built on a thread of its own with an 8 MiB stack.
    LauncherContext context;
    try {
        if (!run_on_large_stack([&context] { context = build_launcher_context(); }))
            fatal(kContextThreadFailed);
    } catch (const std::exception& error) {
        fatal_while_running(error.what());
    }

    // 7. The application. A second start of the program ends itself here (single-instance plug-in).
    auto app = builder.build(std::move(context.framework));
    if (!app) fatal_while_running(app.error());
    running_app = app.value().get();

    // 8. The event loop, until the last window has closed.
    auto exit_code = app.value()->run();
    if (!exit_code) fatal_while_running(exit_code.error());
    std::exit(exit_code.value());
}

}  // namespace velka::app
