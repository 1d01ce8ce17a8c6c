#pragma once
// A GET that follows redirects the way the updater needs: only to https addresses, and only a few times.

#include "core/result.hpp"
#include "net/http_client.hpp"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace velka::update {

struct RedirectingGet {
    std::string url;
    std::vector<net::HttpHeader> headers;                           // sent on every hop
    std::optional<std::chrono::steady_clock::time_point> deadline;  // for all hops together
    std::size_t max_redirects = 10;
};

// The reply of the last hop: a 301, 302, 303, 307 or 308 with a Location is followed (relative locations
// against the current address); any other reply is returned as it is. Fails when an address is not
// https, a Location does not parse, there are too many redirects, or a request fails; the text is for
// diagnostics only.
asio::awaitable<Result<net::HttpResponse, std::string>> get_following_redirects(net::HttpClient& client,
                                                                                RedirectingGet request);

}  // namespace velka::update
