#pragma once
// How the web view should draw, decided from what the machine's OpenGL offers. Where every GL device is
// a software rasteriser (a virtual display, a server, a machine without a usable GPU), WebKit's
// compositing mode spends seconds compiling shaders and drawing through the CPU-emulated GL; drawing
// without compositing is several times faster there. A machine with a real GPU keeps WebKit's default.
// Plain data and a pure function, so that the decision is tested without a display.

#include <optional>
#include <string>
#include <vector>

namespace velka::platform::gtk {

// The GL devices the EGL library enumerates, each by its extension list (space-separated names, as
// eglQueryDeviceStringEXT answers EGL_EXTENSIONS); nothing when the library cannot enumerate devices.
struct RendererFacts {
    std::optional<std::vector<std::string>> device_extensions;
};

enum class RenderingMode {
    web_view_default,  // leave the hardware-acceleration policy as WebKit sets it
    no_compositing,    // hardware-acceleration policy "never": the page is painted on the CPU
};

RenderingMode choose_rendering_mode(const RendererFacts& facts);

}  // namespace velka::platform::gtk
