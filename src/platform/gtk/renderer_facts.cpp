/*
 * Gathers the EGL extension list of each enumerable GL device for choose_rendering_mode; a missing
 * entry point or a failed enumeration yields empty facts, which leave WebKit's default.
 */
#include "platform/gtk/renderer_facts.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <array>

namespace velka::platform::gtk {

RendererFacts read_renderer_facts() {
    // Client extensions (EGL_EXT_device_enumeration, EGL_EXT_device_query): looked up at run time, since
    // an EGL library may lack them.
    const auto query_devices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    const auto query_device_string =
        reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (!query_devices || !query_device_string) return {};

    // At most 16 devices are enumerated; a machine with more reports only the first 16.
    std::array<EGLDeviceEXT, 16> devices{};
    EGLint count = 0;
    if (!query_devices(static_cast<EGLint>(devices.size()), devices.data(), &count) || count < 0) return {};
    std::vector<std::string> extensions;
    for (EGLint i = 0; i < count; ++i) {
        const char* names = query_device_string(devices[static_cast<std::size_t>(i)], EGL_EXTENSIONS);
        // A device without an answer counts as an empty list, which is_software treats as a GPU.
        extensions.emplace_back(names ? names : "");
    }
    return RendererFacts{std::move(extensions)};
}

}  // namespace velka::platform::gtk
