// The API gateway's route check: an accepted request, joined to the API base, keeps the base's host,
// reaches the path it was checked as (nothing for the URL parser to normalise away) with the same query
// parameters, and what the URL asks for is still an allowed route. (The URL parser may percent-encode a
// query character, e.g. ' as %27: the parameters a server reads stay the same.)
#include "formats/api_routes.hpp"
#include "formats/form_urlencoded.hpp"
#include "formats/url.hpp"
#include "fuzz_check.hpp"

#include <array>
#include <string>

using velka::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::array<std::string_view, 7> kMethods = {"GET",    "PUT", "POST", "PATCH",
                                                          "DELETE", "get", "HEAD"};
    std::string_view text = velka::fuzz::as_text(data, size);
    const std::string_view method = kMethods[velka::fuzz::take_byte(text) % kMethods.size()];
    if (velka::session::check_api_request(method, text)) return 0;

    constexpr std::string_view kBase = "https://api.kelu-velka.gg";
    const auto url = velka::net::parse_url(std::string(kBase) + std::string(text));
    require(url.ok(), "an accepted path makes a URL");
    require(url->origin() == kBase, "an accepted path keeps the API origin");
    const auto mark = text.find('?');
    require(url->path() == text.substr(0, mark), "an accepted path is not rewritten by the URL parser");
    require(!url->fragment(), "an accepted path carries no fragment");
    const std::string_view query =
        mark == std::string_view::npos ? std::string_view() : text.substr(mark + 1);
    require(url->query().has_value() == (mark != std::string_view::npos), "a query only when one was given");
    require(velka::net::parse_form_urlencoded(url->query().value_or("")) ==
                velka::net::parse_form_urlencoded(query),
            "the URL carries the accepted query's parameters");
    const std::string reached = url->path() + (url->query() ? "?" + *url->query() : std::string());
    // The length limit is the argument's; percent-encoding may lengthen what the URL carries.
    if (reached.size() <= velka::session::kMaxApiPathBytes)
        require(!velka::session::check_api_request(method, reached), "the path the URL reaches is allowed");
    return 0;
}
