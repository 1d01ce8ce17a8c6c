#pragma once
// A dispatcher with a real runtime and a recording opener, and a way to make one call and keep its
// responder.

#include "platform/fake/recording_opener.hpp"
#include "platform/fake/recording_responder.hpp"
#include "runtime/runtime.hpp"
#include "shell/app_state.hpp"
#include "shell/dispatcher.hpp"

#include <memory>
#include <string>

namespace velka::shell::testing {

struct DispatchedCall {
    bool handled = false;
    std::shared_ptr<platform::RecordingResponder> responder;
};

class DispatchFixture {
  public:
    explicit DispatchFixture(runtime::Runtime::Options options = {.workers = 2, .blocking_threads = 1})
        : runtime_(options) {}
    // Tasks hold the state by reference: stop them before the state goes.
    ~DispatchFixture() { runtime_.stop(); }

    DispatchedCall call(std::string name, nlohmann::json args = nlohmann::json::object(),
                        bool bytes_payload = false) {
        auto responder = std::make_shared<platform::RecordingResponder>();
        platform::CommandCall call{.name = std::move(name),
                                   .args = std::move(args),
                                   .bytes_payload = bytes_payload,
                                   .window_label = "main",
                                   .responder = responder};
        const bool handled = dispatch_command(state_, std::move(call));
        return {handled, responder};
    }

    runtime::Runtime& runtime() { return runtime_; }
    platform::RecordingOpener& opener() { return opener_; }

  private:
    runtime::Runtime runtime_;
    platform::RecordingOpener opener_;
    AppState state_{runtime_, opener_};
};

}  // namespace velka::shell::testing
