#include "update/redirecting_get.hpp"

#include "formats/url.hpp"

namespace velka::update {

namespace {

bool is_followed_redirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

asio::awaitable<Result<net::HttpResponse, std::string>> get_following_redirects(net::HttpClient& client,
                                                                                RedirectingGet request) {
    auto current = net::parse_url(request.url);
    if (!current) co_return fail("not a URL: " + current.error());
    for (std::size_t redirects = 0;; ++redirects) {
        // A plain http hop anywhere would let the network swap the manifest or the package.
        if (current->scheme() != "https") co_return fail(std::string("not an https address"));
        // A named request: GCC 12 destroys braced temporaries inside a co_await expression twice.
        net::HttpRequest hop{.method = "GET",
                             .url = current->href(),
                             .headers = request.headers,
                             .body = std::nullopt,
                             .deadline = request.deadline};
        auto sent = co_await client.send(std::move(hop));
        if (!sent) co_return fail(sent.error().detail());
        auto& reply = sent.value();
        const auto location = reply.header("location");
        if (!is_followed_redirect(reply.status()) || !location) co_return std::move(sent).value();
        if (redirects == request.max_redirects) co_return fail(std::string("too many redirects"));
        auto next = net::parse_url(*location, &current.value());
        if (!next) co_return fail("redirect to an unparsable address: " + next.error());
        // Dropping the reply gives its body up; the next hop starts at once.
        reply.close();
        current = std::move(next);
    }
}

}  // namespace velka::update
