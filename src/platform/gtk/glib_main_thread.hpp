#pragma once
// runtime::MainThread over the GLib main context: work posted from any thread runs on the thread that
// runs the window loop, always later (never inside the caller), in posting order.

#include "runtime/runtime.hpp"

namespace velka::platform::gtk {

class GlibMainThread final : public runtime::MainThread {
  public:
    void post(std::function<void()> work) override;
};

}  // namespace velka::platform::gtk
