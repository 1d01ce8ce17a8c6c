#pragma once
// A plug-in of the window framework: initialised in registration order while the application is built,
// told about every window it creates, and told once when the event loop has ended.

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
};

}  // namespace velka::platform::gtk
