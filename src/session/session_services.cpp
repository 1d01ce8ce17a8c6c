/*
 * Composes the launcher's production services. The caller supplies the executor, the blocking
 * pool, the opener and the focus callback. Every other member comes from a process-wide default,
 * and the timings keep their declared values.
 */
#include "session/session_services.hpp"

namespace velka::session {

SessionServices SessionServices::for_launcher(asio::any_io_executor executor, asio::thread_pool& blocking,
                                              platform::Opener& opener,
                                              std::function<void()> focus_main_window) {
    // wall_clock is not set here, so it keeps its member default that reads the system clock. http
    // looks up net::http_client() on each call instead of storing a reference to it.
    return SessionServices{.executor = std::move(executor),
                           .blocking = blocking,
                           .http = []() -> net::HttpClient& { return net::http_client(); },
                           .opener = opener,
                           .focus_main_window = std::move(focus_main_window),
                           .endpoints = ServiceEndpoints::from_build(),
                           .environment = net::process_environment(),
                           .flow = process_sign_in_flow(),
                           .timings = {}};
}

}  // namespace velka::session
