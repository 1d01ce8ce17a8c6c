#pragma once
// Reads the facts the rendering mode is decided from (rendering_mode.hpp). Enumerating EGL devices loads
// the GL vendor libraries but opens no display and creates no context: about 2 ms, against 50-90 ms for
// initialising a display to read the GL renderer's name.

#include "platform/gtk/rendering_mode.hpp"

namespace velka::platform::gtk {

RendererFacts read_renderer_facts();

}  // namespace velka::platform::gtk
