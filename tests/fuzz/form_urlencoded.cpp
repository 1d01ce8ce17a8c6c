// application/x-www-form-urlencoded: reading never fails, and what it read survives a write and a read.
#include "formats/form_urlencoded.hpp"
#include "formats/url.hpp"
#include "fuzz_check.hpp"

using velka::fuzz::require;
namespace net = velka::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = velka::fuzz::as_text(data, size);
    const net::FormPairs pairs = net::parse_form_urlencoded(text);
    const std::string written = net::serialize_form_urlencoded(pairs);
    require(net::parse_form_urlencoded(written) == pairs, "parse(serialize(pairs)) == pairs");
    require(net::serialize_form_urlencoded(net::parse_form_urlencoded(written)) == written,
            "the serialisation is a fixed point");

    // The same pairs appended to a URL's query come back from its search parameters.
    auto url = net::parse_url("https://kelu-velka.gg/v1/news");
    require(url.ok(), "the fixed URL parses");
    url->append_search_params(pairs);
    require(url->search_params() == pairs, "appended pairs are the URL's search parameters");
    return 0;
}
