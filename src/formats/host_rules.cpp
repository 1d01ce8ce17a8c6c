#include "formats/host_rules.hpp"

#include <vector>

namespace velka::games {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Four decimal octets of 0 to 255, none of several digits starting with 0.
bool is_dotted_quad(std::string_view text) {
    const std::vector<std::string_view> octets = split(text, '.');
    if (octets.size() != 4) return false;
    for (std::string_view octet : octets) {
        if (octet.empty() || octet.size() > 3) return false;
        if (octet.size() > 1 && octet.front() == '0') return false;
        int value = 0;
        for (char c : octet) {
            if (!is_digit(c)) return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
    }
    return true;
}

bool is_hex_group(std::string_view text) {
    if (text.empty() || text.size() > 4) return false;
    for (char c : text) {
        if (!is_hex_digit(c)) return false;
    }
    return true;
}

// The number of 16-bit groups a run of ':'-separated groups stands for (a dotted quad, allowed only as
// the very last element, counts two); -1 when the run is malformed.
int count_groups(std::string_view run, bool quad_allowed_last) {
    if (run.empty()) return 0;
    const std::vector<std::string_view> groups = split(run, ':');
    int count = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const bool last = i + 1 == groups.size();
        if (last && quad_allowed_last && groups[i].find('.') != std::string_view::npos) {
            if (!is_dotted_quad(groups[i])) return -1;
            count += 2;
        } else if (is_hex_group(groups[i])) {
            ++count;
        } else {
            return -1;
        }
    }
    return count;
}

bool is_host_name(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    for (std::string_view label : split(host, '.')) {
        if (label.empty() || label.size() > 63) return false;
        if (label.front() == '-' || label.back() == '-') return false;
        for (char c : label) {
            if (!is_letter(c) && !is_digit(c) && c != '-') return false;
        }
    }
    return true;
}

}  // namespace

bool is_ipv6_text(std::string_view text) {
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) return count_groups(text, true) == 8;
    if (text.find("::", gap + 1) != std::string_view::npos) return false;
    // The IPv4 tail must end the address, so it can only follow the "::".
    const int before = count_groups(text.substr(0, gap), false);
    const int after = count_groups(text.substr(gap + 2), true);
    // "::" stands for at least one zero group.
    return before >= 0 && after >= 0 && before + after <= 7;
}

bool is_valid_host(std::string_view host) {
    return is_ipv6_text(host) || is_host_name(host);
}

}  // namespace velka::games
