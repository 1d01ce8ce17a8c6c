#pragma once
// The running instance's side of the hand-over on Linux: a Unix socket in the user's private folder,
// served by a thread of its own, so that the window's main loop never waits on a peer.
//
// Only processes of the same user are heard (the peer's credentials are checked on every connection).
// A peer that sends something that is not a hand-over, sends too much, or stays silent is dropped; many
// peers at once are served side by side, so a silent one delays no one. Each hand-over is handed to the
// callback on the main thread, then the peer is told it was taken.

#include "core/result.hpp"
#include "desktop/instance_role.hpp"
#include "runtime/runtime.hpp"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace velka::platform {

class HandoverListener {
  public:
    struct Options {
        // How long a peer may take to send its whole message.
        std::chrono::milliseconds receive_timeout{2'000};
    };

    // Binds the socket at `socket_path`, replacing a socket file that a previous instance left (the
    // caller holds the instance lock, so no live instance uses it), and starts serving.
    static Result<std::unique_ptr<HandoverListener>, std::string> listen(const std::string& socket_path,
                                                                         desktop::HandoverCallback callback,
                                                                         runtime::MainThread& main_thread,
                                                                         Options options);
    static Result<std::unique_ptr<HandoverListener>, std::string> listen(const std::string& socket_path,
                                                                         desktop::HandoverCallback callback,
                                                                         runtime::MainThread& main_thread) {
        return listen(socket_path, std::move(callback), main_thread, Options{});
    }

    // Stops serving and removes the socket file.
    ~HandoverListener();
    HandoverListener(const HandoverListener&) = delete;
    HandoverListener& operator=(const HandoverListener&) = delete;

  private:
    struct Shared;
    HandoverListener(std::shared_ptr<Shared> shared, std::string socket_path, int wake_fd);

    std::shared_ptr<Shared> shared_;
    std::string socket_path_;
    int wake_fd_;
    std::thread thread_;
};

}  // namespace velka::platform
