/*
 * Wraps a parsed UrlRecord together with its serialisation, and reads host, origin and query
 * information back out of that record. href_ is computed from record_ when a Url is built and must
 * be recomputed whenever record_ changes, as append_search_params does. parse_url hands the base's
 * record to the record parser and wraps what it returns.
 */
#include "formats/url.hpp"

#include <utility>

namespace velka::net {

Url::Url(UrlRecord record) : record_(std::move(record)), href_(serialize_url(record_)) {}

Result<Url, std::string> parse_url(std::string_view input, const Url* base) {
    auto record = parse_url_record(input, base ? &base->record_ : nullptr);
    if (!record) return fail(std::move(record).error());
    return Url(std::move(record).value());
}

std::string_view Url::hostname() const {
    return record_.host ? std::string_view(record_.host->serialized) : std::string_view();
}

std::string Url::host() const {
    std::string out(hostname());
    if (record_.port) out += ":" + std::to_string(*record_.port);
    return out;
}

std::optional<HostKind> Url::host_kind() const {
    if (!record_.host) return std::nullopt;
    return record_.host->kind;
}

std::string Url::origin() const {
    const auto& scheme = record_.scheme;
    if (scheme == "blob") {
        // A blob URL carries the origin of the URL in its path, when that is an http(s) URL.
        const auto inner = parse_url(serialize_path(record_));
        if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
        return "null";
    }
    if (scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp") {
        return scheme + "://" + host();
    }
    return "null";
}

FormPairs Url::search_params() const {
    if (!record_.query) return {};
    return parse_form_urlencoded(*record_.query);
}

void Url::append_search_params(std::span<const FormPair> pairs) {
    if (pairs.empty()) return;
    auto all = search_params();
    all.insert(all.end(), pairs.begin(), pairs.end());
    // The existing query is rewritten from its parsed pairs rather than kept verbatim, and the new
    // pairs follow it.
    record_.query = serialize_form_urlencoded(all);
    href_ = serialize_url(record_);
}

}  // namespace velka::net
