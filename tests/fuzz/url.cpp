// The URL parser, alone and against a base: an accepted URL re-parses to itself, a port is the number
// its text says, or the URL is refused, and a special scheme's default port is never kept.
#include "formats/url.hpp"
#include "fuzz_check.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using velka::fuzz::require;

namespace {

constexpr std::uint64_t kTooLarge = 1u << 20;  // any value past this is as refused as 65536

struct SchemePort {
    std::string_view scheme;
    std::optional<std::uint64_t> default_port;
};

// The special schemes' default ports, and a scheme that has none.
constexpr SchemePort kSchemes[] = {
    {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}, {"velka-test", std::nullopt},
};

std::optional<std::uint64_t> default_port_of(std::string_view scheme) {
    for (const auto& entry : kSchemes) {
        if (entry.scheme == scheme) return entry.default_port;
    }
    return std::nullopt;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The values of the runs of ASCII digits in `text` as the parser reads it (tabs and line breaks taken
// out), each capped at kTooLarge.
void add_digit_runs(std::string_view text, std::vector<std::uint64_t>& values) {
    std::uint64_t value = 0;
    bool in_run = false;
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        if (is_digit(c)) {
            value = in_run ? value * 10 + static_cast<std::uint64_t>(c - '0')
                           : static_cast<std::uint64_t>(c - '0');
            if (value > kTooLarge) value = kTooLarge;
            in_run = true;
        } else if (in_run) {
            values.push_back(value);
            in_run = false;
        }
    }
    if (in_run) values.push_back(value);
}

void check_reparses(const velka::net::Url& url) {
    const auto again = velka::net::parse_url(url.href());
    require(again.ok(), "an accepted URL's serialisation parses");
    require(again->href() == url.href(), "an accepted URL's serialisation parses to itself");
    require(again->origin() == url.origin(), "re-parsing keeps the origin");
}

// A port is written in the input as a run of digits: its value is one of the runs' values. It is never
// the scheme's default.
void check_port_written(const velka::net::Url& url, const std::vector<std::uint64_t>& runs) {
    if (!url.port()) return;
    require(*url.port() != default_port_of(url.scheme()), "a special scheme's default port is dropped");
    bool found = false;
    for (const std::uint64_t value : runs) found = found || value == *url.port();
    require(found, "the port is the value of digits in the input");
}

// The input's leading digits as the port of each special scheme and a non-special one: a value up to
// 65535 is the port (none for the scheme's default), a larger one refuses the URL.
void check_port_rule(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && length < 40 && is_digit(text[length])) ++length;
    const std::string digits(text.substr(0, length));
    std::uint64_t value = 0;
    for (const char c : digits)
        value = std::min<std::uint64_t>(value * 10 + static_cast<std::uint64_t>(c - '0'), kTooLarge);
    for (const auto& [scheme, default_port] : kSchemes) {
        const auto url = velka::net::parse_url(std::string(scheme) + "://h:" + digits + "/");
        if (value > 65535) {
            require(!url.ok(), "a port past 65535 is refused");
            continue;
        }
        require(url.ok(), "a port up to 65535 is accepted");
        if (digits.empty() || value == default_port) {
            require(!url->port(), "no port text, or the default port, gives no port");
        } else {
            require(url->port() == value, "the port is the value of its digits");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = velka::fuzz::as_text(data, size);
    check_port_rule(text);
    std::vector<std::uint64_t> runs;
    add_digit_runs(text, runs);
    if (const auto url = velka::net::parse_url(text)) {
        check_reparses(*url);
        check_port_written(*url, runs);
    }

    // The first line as the base, the rest relative to it: the port comes from either.
    const std::string_view base_text = velka::fuzz::take_line(text);
    runs.clear();
    add_digit_runs(base_text, runs);
    add_digit_runs(text, runs);
    if (const auto base = velka::net::parse_url(base_text)) {
        if (const auto url = velka::net::parse_url(text, &*base)) {
            check_reparses(*url);
            check_port_written(*url, runs);
        }
    }
    return 0;
}
