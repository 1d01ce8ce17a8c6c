// The URL parser, alone and against a base: an accepted URL re-parses to itself.
#include "formats/url.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;

namespace {

void check_reparses(const velka::net::Url& url) {
    const auto again = velka::net::parse_url(url.href());
    require(again.ok(), "an accepted URL's serialisation parses");
    require(again->href() == url.href(), "an accepted URL's serialisation parses to itself");
    require(again->origin() == url.origin(), "re-parsing keeps the origin");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = velka::fuzz::as_text(data, size);
    if (const auto url = velka::net::parse_url(text)) check_reparses(*url);

    // The first line as the base, the rest relative to it.
    const std::string_view base_text = velka::fuzz::take_line(text);
    if (const auto base = velka::net::parse_url(base_text)) {
        if (const auto url = velka::net::parse_url(text, &*base)) check_reparses(*url);
    }
    return 0;
}
