#pragma once
// What is remembered about a window between runs: its normal size and position and its display flags,
// in physical pixels.

#include <cstdint>

namespace velka::desktop {

struct WindowState {
    std::uint32_t width = 0;  // inner size
    std::uint32_t height = 0;
    std::int32_t x = 0;  // outer position, virtual-screen coordinates
    std::int32_t y = 0;
    std::int32_t prev_x = 0;  // the position before the most recent move: where a maximized window returns to
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = true;
    bool decorated = true;
    bool fullscreen = false;

    friend bool operator==(const WindowState&, const WindowState&) = default;
};

// A record equal to the default is treated as no record at all.
inline bool is_default_record(const WindowState& state) {
    return state == WindowState{};
}

// Which parts of the state are saved and restored (bit values).
enum StateFlag : std::uint32_t {
    kStateSize = 1,          // width, height
    kStatePosition = 2,      // x, y, prev_x, prev_y
    kStateMaximized = 4,     // maximized
    kStateVisible = 8,       // visible
    kStateDecorations = 16,  // decorated
    kStateFullscreen = 32,   // fullscreen
};
using StateFlags = std::uint32_t;
inline constexpr StateFlags kAllStateFlags = 63;

}  // namespace velka::desktop
