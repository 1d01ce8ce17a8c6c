#pragma once
// The interface's built files, embedded in the executable at build time (tools/embed generates the table).
// Text files are stored brotli-compressed and expanded on request; fonts and images are stored as built.

#include "core/result.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace velka::app {

struct EmbeddedAsset {
    std::string_view path;    // "/" + the file's path in the built interface, e.g. "/index.html"
    std::string_view stored;  // the bytes as embedded
    std::size_t size;         // the bytes served, after expansion
    bool compressed;          // stored is a brotli stream
};

// The generated table, sorted by path (byte order).
std::span<const EmbeddedAsset> embedded_assets();

// Exact-key lookup: nothing unless `path` is byte for byte one of the keys.
const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> table, std::string_view path);

// The bytes to serve. Fails only when a stored stream is corrupt or does not expand to `size` bytes.
Result<std::string, std::string> served_bytes(const EmbeddedAsset& asset);

}  // namespace velka::app
