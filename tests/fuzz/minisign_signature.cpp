// The minisign signature a manifest carries (base64 of the signature file). What is read writes back:
// the record, written as a signature file from its fields, reads again as the same record.
#include "formats/minisign_signature.hpp"
#include "fuzz_check.hpp"

#include "core/utf8.hpp"

#include <string>

using velka::fuzz::require;

namespace {

std::string base64(const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        const std::size_t left = size - i;
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0);
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

std::string base64(std::string_view text) {
    return base64(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The signature file as minisign writes it: an untrusted comment; base64 of the algorithm, the key id and
// the signature; the trusted comment; base64 of the global signature. Its lines end in CR LF, which reads
// as LF, so that a comment that itself ends in CR (read from CR CR LF) writes back too.
std::string signature_file(const velka::update::MinisignSignature& s) {
    std::string signature_line(s.algorithm.begin(), s.algorithm.end());
    signature_line.append(s.key_id.begin(), s.key_id.end());
    signature_line.append(s.signature.begin(), s.signature.end());
    return "untrusted comment: written back\r\n" + base64(signature_line) +
           "\r\ntrusted comment: " + s.trusted_comment + "\r\n" +
           base64(s.global_signature.data(), s.global_signature.size()) + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto signature = velka::update::parse_minisign_signature(velka::fuzz::as_text(data, size));
    if (!signature) return 0;
    require(velka::utf8::is_valid(signature->trusted_comment), "the trusted comment is UTF-8");
    require(signature->trusted_comment.find('\n') == std::string::npos, "the trusted comment is one line");
    const auto again = velka::update::parse_minisign_signature(base64(signature_file(*signature)));
    require(again.has_value(), "the record written back reads again");
    require(again->algorithm == signature->algorithm && again->key_id == signature->key_id &&
                again->signature == signature->signature,
            "the algorithm, key id and signature write back unchanged");
    require(again->trusted_comment == signature->trusted_comment,
            "the trusted comment writes back unchanged");
    require(again->global_signature == signature->global_signature,
            "the global signature writes back unchanged");
    return 0;
}
