/*
 * Checks choose_rendering_mode against EGL extension lists, one string per device, or nullopt when
 * the devices cannot be listed. Among these cases, only a list whose sole device reports
 * EGL_MESA_device_software as a whole extension name turns compositing off. A GPU listed beside
 * it, a look-alike name, an empty list, or no enumeration at all each keep the web view's default.
 */
#include "platform/gtk/rendering_mode.hpp"

#include <gtest/gtest.h>

namespace velka::platform::gtk {
namespace {

// The name field also names each generated test, through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct Case {
    const char* name;
    RendererFacts facts;
    RenderingMode expected;
};

// Extension lists as Mesa 22 and NVIDIA's driver report them.
constexpr const char* kMesaSoftware = "EGL_MESA_device_software EGL_EXT_device_drm_render_node";
// This list shares the render-node extension with the software list, so that extension alone does
// not decide the mode.
constexpr const char* kMesaGpu = "EGL_EXT_device_drm EGL_EXT_device_drm_render_node";
constexpr const char* kNvidiaGpu = "EGL_NV_device_cuda EGL_EXT_device_drm EGL_EXT_device_persistent_id";

class RenderingModeTest : public testing::TestWithParam<Case> {};

TEST_P(RenderingModeTest, FollowsTheDevices) {
    EXPECT_EQ(choose_rendering_mode(GetParam().facts), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, RenderingModeTest,
    testing::Values(
        Case{"software_only", {std::vector<std::string>{kMesaSoftware}}, RenderingMode::no_compositing},
        Case{"gpu_and_software_fallback",
             {std::vector<std::string>{kMesaGpu, kMesaSoftware}},
             RenderingMode::web_view_default},
        Case{"nvidia", {std::vector<std::string>{kNvidiaGpu}}, RenderingMode::web_view_default},
        Case{"device_without_extensions", {std::vector<std::string>{""}}, RenderingMode::web_view_default},
        // A name that merely contains the software marker is another extension.
        Case{"lookalike_name",
             {std::vector<std::string>{"EGL_MESA_device_software_x"}},
             RenderingMode::web_view_default},
        Case{"no_devices", {std::vector<std::string>{}}, RenderingMode::web_view_default},
        Case{"enumeration_unavailable", {std::nullopt}, RenderingMode::web_view_default}),
    [](const testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velka::platform::gtk
