/*
 * Stands in for a StateWindow in tests: public fields hold the geometry and flags that the query
 * methods return and the action methods change. Each action first appends its name to `calls`,
 * with its argument in parentheses when it has one, and then fails if that name equals `failing`.
 * So a failed action is still logged but changes nothing. Queries are not logged but fail the same
 * way. `during_move` lets a test run code inside set_outer_position before the new position is
 * stored.
 */
#pragma once
// Test double: a window with a normal geometry and display flags that behaves like a desktop window
// (maximizing keeps the normal geometry to return to) and logs every call it gets.

#include "desktop/state_window.hpp"

#include <functional>
#include <string>
#include <vector>

namespace velka::desktop {

class FakeStateWindow final : public StateWindow {
  public:
    std::string name = "main";
    PhysicalSize size{1180, 760};
    PhysicalPosition position{40, 30};
    bool maximized = false;
    bool minimized = false;
    bool visible = false;
    bool decorated = true;
    bool fullscreen = false;
    // A full HD monitor with a 40-pixel panel.
    std::vector<MonitorArea> screens{{0, 0, 1920, 1080, 1920, 1040}};

    // Actions in the order received, such as "set_inner_size(1300x900)" or "maximize"; bool
    // arguments come from std::to_string, so they read "1" or "0".
    std::vector<std::string> calls;
    // The call (by its name in `calls`, without arguments) that fails.
    std::string failing;
    // Runs inside set_outer_position, as a back-end that reports moves at once would.
    std::function<void()> during_move;

    std::string label() const override { return name; }

    WindowResult<PhysicalSize> inner_size() override {
        if (auto failed = enter("inner_size")) return fail(*failed);
        return size;
    }
    WindowResult<PhysicalPosition> outer_position() override {
        if (auto failed = enter("outer_position")) return fail(*failed);
        return position;
    }
    WindowResult<bool> is_maximized() override { return query("is_maximized", maximized); }
    WindowResult<bool> is_minimized() override { return query("is_minimized", minimized); }
    WindowResult<bool> is_visible() override { return query("is_visible", visible); }
    WindowResult<bool> is_decorated() override { return query("is_decorated", decorated); }
    WindowResult<bool> is_fullscreen() override { return query("is_fullscreen", fullscreen); }
    WindowResult<std::vector<MonitorArea>> monitors() override {
        if (auto failed = enter("monitors")) return fail(*failed);
        return screens;
    }

    WindowResult<Ok> set_decorated(bool value) override {
        return act("set_decorated", std::to_string(value), [&] { decorated = value; });
    }
    WindowResult<Ok> set_outer_position(PhysicalPosition value) override {
        return act("set_outer_position", std::to_string(value.x) + "," + std::to_string(value.y), [&] {
            // Runs before `position` is updated, so any query made from the hook still sees the
            // old position.
            if (during_move) during_move();
            position = value;
        });
    }
    WindowResult<Ok> set_inner_size(PhysicalSize value) override {
        return act("set_inner_size", std::to_string(value.width) + "x" + std::to_string(value.height),
                   [&] { size = value; });
    }
    WindowResult<Ok> maximize() override {
        // Only the flag changes; size and position keep the normal geometry.
        return act("maximize", "", [&] { maximized = true; });
    }
    WindowResult<Ok> set_fullscreen(bool value) override {
        return act("set_fullscreen", std::to_string(value), [&] { fullscreen = value; });
    }
    WindowResult<Ok> show() override {
        return act("show", "", [&] { visible = true; });
    }
    WindowResult<Ok> set_focus() override {
        return act("set_focus", "", [] {});
    }

  private:
    // Gives the error text "<call> failed" when `call` is the name set in `failing`, and nothing
    // otherwise.
    std::optional<std::string> enter(const std::string& call) {
        if (call == failing) return call + " failed";
        return std::nullopt;
    }
    WindowResult<bool> query(const std::string& call, bool value) {
        if (auto failed = enter(call)) return fail(*failed);
        return value;
    }
    template <class F>
    WindowResult<Ok> act(const std::string& call, const std::string& argument, F change) {
        // The call is logged before the failure check, so tests also see calls that were attempted
        // and failed.
        calls.push_back(argument.empty() ? call : call + "(" + argument + ")");
        if (auto failed = enter(call)) return fail(*failed);
        change();
        return Ok{};
    }
};

}  // namespace velka::desktop
