#pragma once
// The updater plug-in: the signed self-update as the application configuration sets it up, and the
// installation's step before the launcher ends, which is the framework's clean-up before exit.

#include "platform/gtk/application.hpp"
#include "shell/app_context.hpp"
#include "update/update_install.hpp"

namespace velka::app {

class UpdaterPlugin final : public platform::gtk::Plugin {
  public:
    explicit UpdaterPlugin(shell::UpdaterSettings settings) : settings_(std::move(settings)) {}

    Result<Ok, std::string> initialize(platform::gtk::Application& app) override;

    const shell::UpdaterSettings& settings() const { return settings_; }

    // Runs the framework's clean-up before exit (the window-state file is written) on the main thread,
    // from whatever thread the installation is on; the installation resumes once it has run. Before the
    // application is built it does nothing. The plug-in must outlive every installation task.
    update::BeforeExit before_exit_step();

  private:
    shell::UpdaterSettings settings_;
    platform::gtk::Application* app_ = nullptr;
};

}  // namespace velka::app
