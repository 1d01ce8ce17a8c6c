#pragma once
// The wrapping shared by the minisign public key and signature as the build and the manifest carry them:
// base64 of the file, whose content is UTF-8 text in lines.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::update {

// Decodes the base64 text, requires UTF-8, splits at LF (dropping a CR just before an LF, so files saved
// with CRLF read the same) and returns the first `line_count` lines; nothing when there are fewer.
std::optional<std::vector<std::string>> decode_minisign_lines(std::string_view base64_text,
                                                              std::size_t line_count);

}  // namespace velka::update
