#include "platform/gtk/rendering_mode.hpp"

#include <algorithm>
#include <sstream>

namespace velka::platform::gtk {

namespace {

// Mesa marks its software device (llvmpipe, softpipe) with this extension; every other device is a GPU
// (a DRM device, NVIDIA's CUDA devices, a virtual GPU that the host accelerates).
constexpr const char* kSoftwareDevice = "EGL_MESA_device_software";

bool is_software(const std::string& extensions) {
    std::istringstream names(extensions);
    std::string name;
    while (names >> name) {
        if (name == kSoftwareDevice) return true;
    }
    return false;
}

}  // namespace

RenderingMode choose_rendering_mode(const RendererFacts& facts) {
    // Without the facts, WebKit's own choice stands: guessing wrong would cost a GPU machine its compositor.
    if (!facts.device_extensions || facts.device_extensions->empty()) return RenderingMode::web_view_default;
    const auto& devices = *facts.device_extensions;
    return std::all_of(devices.begin(), devices.end(), is_software) ? RenderingMode::no_compositing
                                                                    : RenderingMode::web_view_default;
}

}  // namespace velka::platform::gtk
