/*
 * Parses and writes the IPv4 and IPv6 host forms of the URL standard. `parse_ipv4` splits at dots
 * and reads each part with `parse_ipv4_number`, whose prefix picks decimal, hex or octal. It then
 * checks that the earlier parts fit a byte each and the last fills the bytes left over.
 * `ends_in_a_number` decides whether a domain should go to that parser at all. `parse_ipv6` reads
 * pieces left to right, remembering where "::" was, and moves the pieces after it to the end once
 * done. Both serializers write the canonical text.
 */
#include "formats/ip_address.hpp"

#include "core/ascii_case.hpp"
#include "formats/percent_encoding.hpp"

#include <algorithm>
#include <vector>

namespace velka::net {
namespace {

// Saturating here keeps `value * radix + digit` within 64 bits: at most 2^33 * 16 + 15.
constexpr std::uint64_t kIpv4NumberCap = std::uint64_t{1} << 33;  // anything at least this big fails anyway

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

std::vector<std::string_view> split_on_dots(std::string_view input) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto dot = input.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(input.substr(start));
            return parts;
        }
        parts.push_back(input.substr(start, dot - start));
        start = dot + 1;
    }
}

// One dot-separated part of an IPv4 address: decimal, "0x" hex or "0" octal; saturates instead of
// overflowing since any value that large is refused by the caller.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
    if (input.empty()) return std::nullopt;
    unsigned radix = 10;
    // A bare "0x" leaves empty input and reads as 0.
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : input) {
        unsigned digit = 0;
        if (is_ascii_digit(c)) {
            digit = static_cast<unsigned>(c - '0');
        } else if (radix == 16 && is_ascii_hex_digit(c)) {
            digit = static_cast<unsigned>(ascii::to_lower(c) - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // This rejects "8" and "9" in an octal part, e.g. "09".
        if (digit >= radix) return std::nullopt;
        value = std::min(value * radix + digit, kIpv4NumberCap);
    }
    return value;
}

}  // namespace

bool ends_in_a_number(std::string_view input) {
    auto parts = split_on_dots(input);
    // A trailing dot is ignored, so "1.2.3." checks "3". Empty input is the only case with a
    // single empty part.
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    const auto last = parts.back();
    // Plain digits count even where the number parser would refuse them, as with "09".
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
    return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
    auto parts = split_on_dots(input);
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        const auto number = parse_ipv4_number(part);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::nullopt;
    std::uint64_t address = numbers.back();
    // Each earlier part fills one byte from the top, the first at bits 24 to 31.
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return static_cast<std::uint32_t>(address);
}

std::optional<Ipv6Address> parse_ipv6(std::string_view input) {
    Ipv6Address address{};
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t p = 0;
    // `at` gives '\0' past the end, so the lookaheads below need no bounds checks.
    const auto at = [&](std::size_t i) { return i < input.size() ? input[i] : '\0'; };
    const auto eof = [&] { return p >= input.size(); };

    // A leading colon must be "::". `compress` records the index after which the missing zero
    // pieces belong.
    if (at(p) == ':') {
        if (at(p + 1) != ':') return std::nullopt;
        p += 2;
        compress = ++piece_index;
    }
    while (!eof()) {
        // All eight pieces are filled while input remains.
        if (piece_index == 8) return std::nullopt;
        // A colon here is the second of a pair, since a single one was consumed after the previous
        // piece; a second "::" fails.
        if (at(p) == ':') {
            if (compress) return std::nullopt;
            ++p;
            compress = ++piece_index;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        while (length < 4 && !eof() && is_ascii_hex_digit(at(p))) {
            const char c = ascii::to_lower(at(p));
            value = value * 16 + static_cast<unsigned>(is_ascii_digit(c) ? c - '0' : c - 'a' + 10);
            ++p;
            ++length;
        }
        // A dot means the digits just read begin a dotted IPv4 tail. `p` is rewound to re-read
        // them as decimal. The tail needs two free pieces, so the piece index may be at most 6.
        if (at(p) == '.' && !eof()) {
            // An embedded IPv4 address fills the last two pieces.
            if (length == 0) return std::nullopt;
            p -= length;
            if (piece_index > 6) return std::nullopt;
            int numbers_seen = 0;
            while (!eof()) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (at(p) == '.' && numbers_seen < 4) {
                        ++p;
                    } else {
                        return std::nullopt;
                    }
                }
                if (!is_ascii_digit(at(p))) return std::nullopt;
                while (is_ascii_digit(at(p))) {
                    const auto number = static_cast<unsigned>(at(p) - '0');
                    if (!ipv4_piece) {
                        ipv4_piece = number;
                    } else if (*ipv4_piece == 0) {
                        return std::nullopt;
                    } else {
                        ipv4_piece = *ipv4_piece * 10 + number;
                    }
                    if (*ipv4_piece > 255) return std::nullopt;
                    ++p;
                }
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
            }
            if (numbers_seen != 4) return std::nullopt;
            // The loop ran to the end of the input, so the IPv4 tail always ends the address.
            break;
        }
        if (at(p) == ':' && !eof()) {
            ++p;
            // A single trailing colon, as in "1:", fails.
            if (eof()) return std::nullopt;
        } else if (!eof()) {
            return std::nullopt;
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    if (compress) {
        // Pieces after the "::" are swapped to the end. For "1::2", compress is 1 and index 2; one
        // swap moves 2 from piece 1 to piece 7, giving 1:0:0:0:0:0:0:2.
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialize_ipv4(std::uint32_t address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift > 0) out += '.';
    }
    return out;
}

std::string serialize_ipv6(const Ipv6Address& address) {
    // The first longest run of zero pieces, if it has at least two, is written as "::".
    std::optional<std::size_t> compress;
    // Starting at 1, with a strict `>`, compresses only runs of two or more zeros and keeps the
    // first of equally long runs.
    std::size_t best_length = 1;
    for (std::size_t i = 0; i < 8;) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < 8 && address[end] == 0) ++end;
        if (end - i > best_length) {
            best_length = end - i;
            compress = i;
        }
        i = end;
    }
    constexpr char kLowerHex[] = "0123456789abcdef";
    std::string out;
    bool ignore_zeros = false;
    for (std::size_t i = 0; i < 8; ++i) {
        // These are the zero pieces that "::" stands for.
        if (ignore_zeros && address[i] == 0) continue;
        ignore_zeros = false;
        if (compress == i) {
            // A piece before the run has already written its colon, so one more makes "::".
            // [1,0,0,0,0,0,0,2] gives "1::2", and [0,…,0,1] gives "::1".
            out += i == 0 ? "::" : ":";
            ignore_zeros = true;
            continue;
        }
        bool leading = true;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const auto digit = (address[i] >> shift) & 0xF;
            // Leading zero digits are dropped, but the last digit is always written, so a zero
            // piece gives "0".
            if (leading && digit == 0 && shift > 0) continue;
            leading = false;
            out += kLowerHex[digit];
        }
        if (i != 7) out += ':';
    }
    return out;
}

}  // namespace velka::net
