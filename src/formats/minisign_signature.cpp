/*
 * Turns the base64 signature text into its parts. decode_minisign_lines gives four lines: the
 * second and fourth are base64-decoded and must have exact sizes, and the third must start with
 * the trusted-comment prefix. The bytes are then copied out at fixed offsets, and the algorithm
 * tag is kept unchecked.
 */
#include "formats/minisign_signature.hpp"

#include "formats/base64.hpp"
#include "formats/minisign_text.hpp"

#include <algorithm>

namespace velka::update {
namespace {

constexpr std::string_view kTrustedCommentPrefix = "trusted comment: ";

}  // namespace

std::optional<MinisignSignature> parse_minisign_signature(std::string_view base64_text) {
    constexpr std::size_t kSignatureLines = 4;
    constexpr std::size_t kSignatureLineBytes = 2 + 8 + 64;
    constexpr std::size_t kGlobalSignatureBytes = 64;

    const auto lines = decode_minisign_lines(base64_text, kSignatureLines);
    if (!lines) return std::nullopt;

    const auto signature_line = net::decode_base64((*lines)[1]);
    if (!signature_line || signature_line->size() != kSignatureLineBytes) return std::nullopt;
    const std::string_view comment_line = (*lines)[2];
    // A line without the prefix, even an empty one, makes the whole signature malformed.
    if (!comment_line.starts_with(kTrustedCommentPrefix)) return std::nullopt;
    const auto global_signature = net::decode_base64((*lines)[3]);
    if (!global_signature || global_signature->size() != kGlobalSignatureBytes) return std::nullopt;

    MinisignSignature parsed;
    std::copy_n(signature_line->begin(), parsed.algorithm.size(), parsed.algorithm.begin());
    std::copy_n(signature_line->begin() + 2, parsed.key_id.size(), parsed.key_id.begin());
    std::copy_n(signature_line->begin() + 10, parsed.signature.size(), parsed.signature.begin());
    // The comment is the rest of the line after the prefix; decode_minisign_lines has already
    // dropped a CR that stood before the LF.
    parsed.trusted_comment = comment_line.substr(kTrustedCommentPrefix.size());
    std::copy(global_signature->begin(), global_signature->end(), parsed.global_signature.begin());
    return parsed;
}

}  // namespace velka::update
