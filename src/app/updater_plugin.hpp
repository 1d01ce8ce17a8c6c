#pragma once
// The updater plug-in: the window framework's side of the signed self-update, the installation's step
// before the launcher ends, which is the framework's clean-up before exit. The check and the installation
// themselves read the updater settings of the application configuration (shell/update_commands).

#include "platform/gtk/application.hpp"
#include "update/update_install.hpp"

namespace velka::app {

class UpdaterPlugin final : public platform::gtk::Plugin {
  public:
    Result<Ok, std::string> initialize(platform::gtk::Application& app) override;

    // Runs the framework's clean-up before exit (the window-state file is written) on the main thread,
    // from whatever thread the installation is on; the installation resumes once it has run. Before the
    // application is built it does nothing. The plug-in must outlive every installation task.
    update::BeforeExit before_exit_step();

  private:
    platform::gtk::Application* app_ = nullptr;
};

}  // namespace velka::app
