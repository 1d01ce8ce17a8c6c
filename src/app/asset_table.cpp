/*
 * Looks up embedded interface files by exact path and turns a stored entry into the bytes served,
 * expanding brotli streams into a buffer of the recorded size.
 */
#include "app/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace velka::app {

const EmbeddedAsset* find_asset(std::span<const EmbeddedAsset> table, std::string_view path) {
    // The binary search needs the table sorted by path in byte order. With keys "/a.css" and
    // "/index.html", the path "/index" lands on "/index.html" and the equality test below rejects
    // it.
    const auto it =
        std::lower_bound(table.begin(), table.end(), path,
                         [](const EmbeddedAsset& a, std::string_view key) { return a.path < key; });
    if (it == table.end() || it->path != path) return nullptr;
    return &*it;
}

Result<std::string, std::string> served_bytes(const EmbeddedAsset& asset) {
    if (!asset.compressed) return std::string(asset.stored);
    // The buffer holds exactly size bytes. decoded passes that capacity in and the written count
    // out, so a stream that expands to fewer bytes also fails.
    std::string out(asset.size, '\0');
    std::size_t decoded = out.size();
    const BrotliDecoderResult result =
        BrotliDecoderDecompress(asset.stored.size(), reinterpret_cast<const uint8_t*>(asset.stored.data()),
                                &decoded, reinterpret_cast<uint8_t*>(out.data()));
    // A stream that would expand beyond `size` reports an error here instead of overrunning the buffer.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != asset.size) {
        return fail(std::string("embedded asset ") + std::string(asset.path) + " is corrupt");
    }
    return out;
}

}  // namespace velka::app
