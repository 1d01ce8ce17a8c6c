#pragma once
// The launcher's four plug-ins of the window framework, registered in this order: single-instance,
// window-state, opener, updater.

#include "app/updater_plugin.hpp"
#include "platform/gtk/application.hpp"
#include "platform/opener.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velka::app {

using SecondInstanceCallback =
    std::function<void(platform::gtk::Application& app, const std::vector<std::string>& args,
                       const std::string& working_directory)>;

std::unique_ptr<platform::gtk::Plugin> single_instance_plugin(SecondInstanceCallback on_second_instance);

// All six state flags and the file ".window-state.json".
std::unique_ptr<platform::gtk::Plugin> window_state_plugin();

// Opens URLs and URIs with the system's default handler; the commands reach it through opener().
class OpenerPlugin final : public platform::gtk::Plugin {
  public:
    explicit OpenerPlugin(std::unique_ptr<platform::Opener> opener) : opener_(std::move(opener)) {}
    platform::Opener& opener() { return *opener_; }

  private:
    std::unique_ptr<platform::Opener> opener_;
};

std::unique_ptr<OpenerPlugin> opener_plugin();

std::unique_ptr<UpdaterPlugin> updater_plugin();

}  // namespace velka::app
