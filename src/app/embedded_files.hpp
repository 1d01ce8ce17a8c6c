#pragma once
// The embedded interface as the window framework serves it: exact path, expanded bytes, content type.

#include "platform/gtk/framework_context.hpp"

namespace velka::app {

platform::gtk::FileSource embedded_files();

}  // namespace velka::app
