#pragma once
// Everything the session commands use besides their own arguments, composed once at start-up and alive
// until the runtime has stopped. Time limits, endpoints, the environment and the browser opener are here
// so that tests can shorten, redirect or record them.

#include "net/http_client.hpp"
#include "net/http_environment.hpp"
#include "platform/opener.hpp"
#include "session/service_endpoints.hpp"
#include "session/sign_in_flow.hpp"

#include <asio/any_io_executor.hpp>
#include <asio/thread_pool.hpp>

#include <chrono>
#include <cstddef>
#include <functional>

namespace velka::session {

struct SessionTimings {
    std::chrono::milliseconds sign_in_wait{120'000};  // from the browser opening to the callback
    std::chrono::milliseconds callback_read{5'000};   // for a connection's request line
    std::chrono::milliseconds verdict_wait{30'000};   // a callback connection waiting for the exchange
    std::chrono::milliseconds reply_drain{1'000};     // reading what a browser sent past the line
    std::size_t reply_drain_bytes = 16 * 1024;
    std::chrono::milliseconds accept_backoff_first{50};   // after a failed accept, doubling...
    std::chrono::milliseconds accept_backoff_max{2'000};  // ...up to this
    std::chrono::milliseconds revoke_bound{5'000};
    std::chrono::milliseconds cancel_poll{25};  // cancel_sign_in's wait for the flag, 40 polls
    int cancel_polls = 40;
};

struct SessionServices {
    // Where the session's own background tasks (revokes, callback connections) run.
    asio::any_io_executor executor;
    // Credential-store calls, never on the executor's threads.
    asio::thread_pool& blocking;
    // The shared HTTP client, built on first use.
    std::function<net::HttpClient&()> http = []() -> net::HttpClient& { return net::http_client(); };
    platform::Opener& opener;
    // Brings the window "main" to the front when it exists; failures are ignored. May be empty.
    std::function<void()> focus_main_window;
    ServiceEndpoints endpoints = ServiceEndpoints::from_build();
    // COMPUTERNAME and HOSTNAME for the device label.
    net::EnvironmentLookup environment = net::process_environment();
    SignInFlow& flow = process_sign_in_flow();
    SessionTimings timings;
    // The time of day, for dates the platform sends (a Retry-After date); without it such dates are
    // ignored.
    std::function<std::chrono::system_clock::time_point()> wall_clock = [] {
        return std::chrono::system_clock::now();
    };

    // The launcher's own: the shared HTTP client, the build's endpoints, the process environment, the
    // process-wide sign-in flow and the production time limits.
    static SessionServices for_launcher(asio::any_io_executor executor, asio::thread_pool& blocking,
                                        platform::Opener& opener, std::function<void()> focus_main_window);
};

}  // namespace velka::session
