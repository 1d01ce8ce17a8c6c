#pragma once
// A plug-in of the window framework: initialised in registration order while the application is built,
// told about every window it creates, told once when the event loop has ended, and told when the
// process is about to be ended from outside the loop.

#include "core/result.hpp"

#include <string>

namespace velka::platform::gtk {

class Application;
class Window;

class Plugin {
  public:
    virtual ~Plugin() = default;

    // An error aborts the build of the application with this text.
    virtual Result<Ok, std::string> initialize(Application&) { return Ok{}; }
    virtual void window_created(Application&, Window&) {}
    // After the last window has closed and the loop has ended; not called on a fatal error.
    virtual void loop_ended(Application&) {}
    // The process is about to be ended from outside the event loop (Application::clean_up_before_exit):
    // save what loop_ended would save, but keep working, since the end may not follow.
    virtual void before_exit(Application&) {}
};

}  // namespace velka::platform::gtk
