#pragma once
// A parsed URL, as the WHATWG URL standard parses and serialises it (tools/url-table checks us against
// Node's URL object), with one limit: host names of special URLs must be ASCII once percent-decoded and
// must not carry "xn--" labels, because mapping international names needs the IDNA tables, which we do
// not carry; such URLs fail to parse.

#include "core/result.hpp"
#include "formats/form_urlencoded.hpp"
#include "formats/url_record.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velka::net {

class Url {
  public:
    // The serialisation, e.g. "https://kelu-velka.gg/v1/me?x=1#top".
    const std::string& href() const { return href_; }
    // Lower-case, without the ":" ("https", "mailto").
    std::string_view scheme() const { return record_.scheme; }
    std::string_view username() const { return record_.username; }
    std::string_view password() const { return record_.password; }

    // Whether the URL has a host at all ("mailto:x" has none; "file:///x" has an empty one).
    bool has_host() const { return record_.host.has_value(); }
    // The host as serialised: lower-case domain, dotted IPv4, IPv6 in brackets; empty without a host.
    std::string_view hostname() const;
    // hostname() followed by ":" and the port when the URL has one.
    std::string host() const;
    std::optional<HostKind> host_kind() const;
    // Never the scheme's default port: "https://h:443" has no port.
    std::optional<std::uint16_t> port() const { return record_.port; }

    // The serialised path ("/a/b", "/" for "https://h", the opaque text of "mailto:x").
    std::string path() const { return serialize_path(record_); }
    bool has_opaque_path() const { return record_.has_opaque_path; }
    // Without "?" / "#"; absent and empty differ ("https://h" vs "https://h?").
    const std::optional<std::string>& query() const { return record_.query; }
    const std::optional<std::string>& fragment() const { return record_.fragment; }

    // The ASCII serialisation of the origin: "https://h", "http://h:8080", or "null" for an opaque origin.
    std::string origin() const;

    // The query read as application/x-www-form-urlencoded (none when there is no query).
    FormPairs search_params() const;
    // As URLSearchParams.append: the query becomes the serialisation of its pairs followed by `pairs`.
    void append_search_params(std::span<const FormPair> pairs);

  private:
    friend Result<Url, std::string> parse_url(std::string_view input, const Url* base);
    explicit Url(UrlRecord record);

    UrlRecord record_;
    std::string href_;
};

// Parses `input`, relative to `base` when given. The error is a short English description.
Result<Url, std::string> parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace velka::net
