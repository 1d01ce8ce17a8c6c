// The URL standard's basic URL parser, state by state, over UTF-8 bytes. Every character that steers the
// parser is ASCII, and every non-ASCII byte is percent-encoded by every set, so working on bytes gives the
// same result as working on code points.

#include "core/ascii_case.hpp"
#include "formats/lossy_utf8.hpp"
#include "formats/percent_encoding.hpp"
#include "formats/url_record.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace velka::net {
namespace {

// kEof is also '\0', a byte the input may still contain after preprocessing, so the end of input
// is told apart through at_eof_ rather than by comparing with kEof.
constexpr char kEof = '\0';

bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}
// Dot segments are matched on the already percent-encoded segment, so "%2E" and "%2e" both count
// as "." in any case mix.
bool is_single_dot_segment(std::string_view s) {
    return s == "." || ascii::equals_ignoring_case(s, "%2e");
}

bool is_double_dot_segment(std::string_view s) {
    return s == ".." || ascii::equals_ignoring_case(s, ".%2e") || ascii::equals_ignoring_case(s, "%2e.") ||
           ascii::equals_ignoring_case(s, "%2e%2e");
}

// Both "C:" and "C|" count; only the ':' form is the normalised one.
bool is_windows_drive_letter(std::string_view s) {
    return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
    return is_windows_drive_letter(s) && s[1] == ':';
}

// The drive letter must be the whole text or be followed by a path, query or fragment delimiter,
// so "C:x" does not start with one.
bool starts_with_windows_drive_letter(std::string_view s) {
    if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2))) return false;
    if (s.size() == 2) return true;
    const char third = s[2];
    return third == '/' || third == '\\' || third == '?' || third == '#';
}

// Input as the standard hands it to the parser: a scalar value string (ill-formed UTF-8 becomes U+FFFD)
// without leading or trailing C0 controls and spaces, and without any tab or newline.
std::string preprocess(std::string_view raw) {
    std::string text = to_well_formed_utf8(raw);
    const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    // The trailing search stops at first, so input made only of blanks comes out empty instead of
    // crossing the iterators.
    const auto first = std::find_if_not(text.begin(), text.end(), is_c0_or_space);
    const auto last =
        std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), is_c0_or_space).base();
    std::string out;
    out.reserve(static_cast<std::size_t>(last - first));
    std::copy_if(first, last, std::back_inserter(out),
                 [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    return out;
}

enum class State {
    kSchemeStart,
    kScheme,
    kNoScheme,
    kSpecialRelativeOrAuthority,
    kPathOrAuthority,
    kRelative,
    kRelativeSlash,
    kSpecialAuthoritySlashes,
    kSpecialAuthorityIgnoreSlashes,
    kAuthority,
    kHost,
    kPort,
    kFile,
    kFileSlash,
    kFileHost,
    kPathStart,
    kPath,
    kOpaquePath,
    kQuery,
    kFragment,
};

// Runs the state machine once over the preprocessed input, building url_. A state moves on to the
// next character by returning. It rereads the current character in a new state by decrementing
// pointer_ before the loop's increment, and it jumps back by moving pointer_ further.
class Parser {
  public:
    Parser(std::string_view input, const UrlRecord* base) : input_(preprocess(input)), base_(base) {}

    Result<UrlRecord, std::string> run() {
        // The step at the end of input still runs once. A state that decrements pointer_ there
        // keeps the loop alive, so the next state sees the end as well; for example, the host
        // state hands the end on to the path-start state.
        for (;; ++pointer_) {
            c_ = at(pointer_);
            at_eof_ = pointer_ >= size();
            if (auto error = step()) return fail(std::move(*error));
            if (pointer_ >= size()) break;
        }
        return std::move(url_);
    }

  private:
    using Error = std::optional<std::string>;  // none: go on

    std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(input_.size()); }
    char at(std::ptrdiff_t i) const {
        return i >= 0 && i < size() ? input_[static_cast<std::size_t>(i)] : kEof;
    }
    // Whether the current character is the end of input; fixed for the whole step, since steps move the
    // pointer.
    bool eof() const { return at_eof_; }
    std::string_view rest_from_pointer() const {
        return pointer_ < size() ? std::string_view(input_).substr(static_cast<std::size_t>(pointer_)) : "";
    }
    // The standard's "remaining": what follows the current character.
    bool remaining_starts_with(char c) const { return at(pointer_ + 1) == c && pointer_ + 1 < size(); }
    bool special() const { return is_special_scheme(url_.scheme); }
    // Every character test goes through is(), so nothing matches at the end of input.
    bool is(char c) const { return !eof() && c_ == c; }
    bool is_slash_or_special_backslash() const { return is('/') || (special() && is('\\')); }

    void shorten_path() {
        auto& path = url_.path;
        // A file path made of just a normalised drive letter is not shortened, so ".." cannot
        // climb above "C:".
        if (url_.scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) return;
        if (!path.empty()) path.pop_back();
    }

    // Requires base_ to be non-null; it is called only from states that are reached after a base
    // was checked.
    void copy_authority_from_base() {
        url_.username = base_->username;
        url_.password = base_->password;
        url_.host = base_->host;
        url_.port = base_->port;
    }

    Error step() {
        switch (state_) {
            case State::kSchemeStart:
                return scheme_start();
            case State::kScheme:
                return scheme();
            case State::kNoScheme:
                return no_scheme();
            case State::kSpecialRelativeOrAuthority:
                return special_relative_or_authority();
            case State::kPathOrAuthority:
                return path_or_authority();
            case State::kRelative:
                return relative();
            case State::kRelativeSlash:
                return relative_slash();
            case State::kSpecialAuthoritySlashes:
                return special_authority_slashes();
            case State::kSpecialAuthorityIgnoreSlashes:
                return special_authority_ignore_slashes();
            case State::kAuthority:
                return authority();
            case State::kHost:
                return host();
            case State::kPort:
                return port();
            case State::kFile:
                return file();
            case State::kFileSlash:
                return file_slash();
            case State::kFileHost:
                return file_host();
            case State::kPathStart:
                return path_start();
            case State::kPath:
                return path();
            case State::kOpaquePath:
                return opaque_path();
            case State::kQuery:
                return query();
            case State::kFragment:
                return fragment();
        }
        return std::nullopt;
    }

    Error scheme_start() {
        if (!eof() && is_ascii_alpha(c_)) {
            buffer_ += ascii::to_lower(c_);
            state_ = State::kScheme;
        } else {
            state_ = State::kNoScheme;
            // No letter comes first: the same character is reread as part of a scheme-less
            // reference.
            --pointer_;
        }
        return std::nullopt;
    }

    Error scheme() {
        if (!eof() && (is_ascii_alpha(c_) || is_ascii_digit(c_) || c_ == '+' || c_ == '-' || c_ == '.')) {
            buffer_ += ascii::to_lower(c_);
            return std::nullopt;
        }
        if (!is(':')) {
            // Not a scheme after all: start over as a relative reference.
            buffer_.clear();
            state_ = State::kNoScheme;
            // Set to -1 so that the loop's increment restarts at the first character.
            pointer_ = -1;
            return std::nullopt;
        }
        url_.scheme = std::move(buffer_);
        buffer_.clear();
        if (url_.scheme == "file") {
            state_ = State::kFile;
        } else if (special() && base_ && base_->scheme == url_.scheme) {
            state_ = State::kSpecialRelativeOrAuthority;
        } else if (special()) {
            state_ = State::kSpecialAuthoritySlashes;
        } else if (remaining_starts_with('/')) {
            state_ = State::kPathOrAuthority;
            ++pointer_;
        } else {
            url_.has_opaque_path = true;
            state_ = State::kOpaquePath;
        }
        return std::nullopt;
    }

    Error no_scheme() {
        // Against a base with an opaque path only a fragment may follow: "#y" against "mailto:x"
        // gives "mailto:x#y", and anything else fails.
        if (!base_ || (base_->has_opaque_path && !is('#'))) return "relative URL without a base";
        if (base_->has_opaque_path) {
            url_.scheme = base_->scheme;
            url_.has_opaque_path = true;
            url_.opaque_path = base_->opaque_path;
            url_.query = base_->query;
            url_.fragment = "";
            state_ = State::kFragment;
        } else {
            state_ = base_->scheme == "file" ? State::kFile : State::kRelative;
            --pointer_;
        }
        return std::nullopt;
    }

    Error special_relative_or_authority() {
        if (is('/') && remaining_starts_with('/')) {
            state_ = State::kSpecialAuthorityIgnoreSlashes;
            ++pointer_;
        } else {
            state_ = State::kRelative;
            --pointer_;
        }
        return std::nullopt;
    }

    Error path_or_authority() {
        if (is('/')) {
            state_ = State::kAuthority;
        } else {
            state_ = State::kPath;
            --pointer_;
        }
        return std::nullopt;
    }

    Error relative() {
        url_.scheme = base_->scheme;
        if (is_slash_or_special_backslash()) {
            state_ = State::kRelativeSlash;
            return std::nullopt;
        }
        copy_authority_from_base();
        url_.path = base_->path;
        url_.query = base_->query;
        if (is('?')) {
            url_.query = "";
            state_ = State::kQuery;
        } else if (is('#')) {
            url_.fragment = "";
            state_ = State::kFragment;
        } else if (!eof()) {
            // Any other character starts a path relative to the base's directory: the query is
            // dropped and the last segment removed before the path state rereads the character.
            url_.query.reset();
            shorten_path();
            state_ = State::kPath;
            --pointer_;
        }
        return std::nullopt;
    }

    Error relative_slash() {
        // For special schemes '\' acts like '/', so "\\h2\x" takes a new authority just as
        // "//h2/x" does.
        if (special() && (is('/') || is('\\'))) {
            state_ = State::kSpecialAuthorityIgnoreSlashes;
        } else if (is('/')) {
            state_ = State::kAuthority;
        } else {
            // A single slash keeps the base's authority and starts the path from scratch.
            copy_authority_from_base();
            state_ = State::kPath;
            --pointer_;
        }
        return std::nullopt;
    }

    Error special_authority_slashes() {
        state_ = State::kSpecialAuthorityIgnoreSlashes;
        if (is('/') && remaining_starts_with('/')) {
            ++pointer_;
        } else {
            --pointer_;
        }
        return std::nullopt;
    }

    Error special_authority_ignore_slashes() {
        if (!is('/') && !is('\\')) {
            state_ = State::kAuthority;
            --pointer_;
        }
        return std::nullopt;
    }

    Error authority() {
        if (is('@')) {
            // Every "@" but the last one belongs to the user information.
            if (at_sign_seen_) buffer_.insert(0, "%40");
            at_sign_seen_ = true;
            for (char c : buffer_) {
                // Only the first ':' splits user from password; the flag persists across '@'
                // signs, so later colons are encoded into the password.
                if (c == ':' && !password_token_seen_) {
                    password_token_seen_ = true;
                    continue;
                }
                auto& target = password_token_seen_ ? url_.password : url_.username;
                percent_encode_append(target, std::string_view(&c, 1), PercentEncodeSet::kUserinfo);
            }
            buffer_.clear();
        } else if (eof() || is('/') || is('?') || is('#') || (special() && is('\\'))) {
            if (at_sign_seen_ && buffer_.empty()) return "missing host after credentials";
            // Go back to the start of the host and parse it in the host state.
            pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
            buffer_.clear();
            state_ = State::kHost;
        } else {
            buffer_ += c_;
        }
        return std::nullopt;
    }

    // Non-special schemes get opaque host parsing; the buffer is cleared only on success, since a
    // failure ends the run.
    Error set_host_from_buffer() {
        auto parsed = parse_host(buffer_, !special());
        if (!parsed) return std::move(parsed).error();
        url_.host = std::move(parsed).value();
        buffer_.clear();
        return std::nullopt;
    }

    Error host() {
        // Colons inside brackets belong to an IPv6 address, not to a port.
        if (is(':') && !inside_brackets_) {
            if (buffer_.empty()) return "empty host";
            if (auto error = set_host_from_buffer()) return error;
            state_ = State::kPort;
        } else if (eof() || is('/') || is('?') || is('#') || (special() && is('\\'))) {
            // The terminator is reread in the path-start state.
            --pointer_;
            if (special() && buffer_.empty()) return "empty host";
            if (auto error = set_host_from_buffer()) return error;
            state_ = State::kPathStart;
        } else {
            if (c_ == '[') inside_brackets_ = true;
            if (c_ == ']') inside_brackets_ = false;
            buffer_ += c_;
        }
        return std::nullopt;
    }

    Error port() {
        if (!eof() && is_ascii_digit(c_)) {
            // Leading zeros are allowed, so the value is bounded rather than the digit count.
            port_value_ = port_value_.value_or(0) * 10 + static_cast<unsigned>(c_ - '0');
            // Checked after each digit, so the value never exceeds 655359 before failing.
            if (*port_value_ > 65535) return "port out of range";
            return std::nullopt;
        }
        if (!(eof() || is('/') || is('?') || is('#') || (special() && is('\\')))) return "invalid port";
        if (port_value_) {
            const auto number = static_cast<std::uint16_t>(*port_value_);
            if (default_port(url_.scheme) == number) {
                url_.port.reset();
            } else {
                url_.port = number;
            }
            port_value_.reset();
        }
        state_ = State::kPathStart;
        --pointer_;
        return std::nullopt;
    }

    Error file() {
        url_.scheme = "file";
        // file() gives the URL an empty host, which a host in the input or the base may replace.
        url_.host = Host{};
        if (is('/') || is('\\')) {
            state_ = State::kFileSlash;
        } else if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            url_.path = base_->path;
            url_.query = base_->query;
            if (is('?')) {
                url_.query = "";
                state_ = State::kQuery;
            } else if (is('#')) {
                url_.fragment = "";
                state_ = State::kFragment;
            } else if (!eof()) {
                url_.query.reset();
                if (!starts_with_windows_drive_letter(rest_from_pointer())) {
                    shorten_path();
                } else {
                    url_.path.clear();
                }
                state_ = State::kPath;
                --pointer_;
            }
        } else {
            state_ = State::kPath;
            --pointer_;
        }
        return std::nullopt;
    }

    Error file_slash() {
        if (is('/') || is('\\')) {
            state_ = State::kFileHost;
            return std::nullopt;
        }
        if (base_ && base_->scheme == "file") {
            url_.host = base_->host;
            if (!starts_with_windows_drive_letter(rest_from_pointer()) && !base_->path.empty() &&
                is_normalized_windows_drive_letter(base_->path[0])) {
                url_.path.push_back(base_->path[0]);
            }
        }
        state_ = State::kPath;
        --pointer_;
        return std::nullopt;
    }

    Error file_host() {
        if (!(eof() || is('/') || is('\\') || is('?') || is('#'))) {
            buffer_ += c_;
            return std::nullopt;
        }
        --pointer_;
        if (is_windows_drive_letter(buffer_)) {
            // "file://C:/x": the drive letter is the first path segment; the path state takes the buffer.
            state_ = State::kPath;
        } else if (buffer_.empty()) {
            url_.host = Host{};
            state_ = State::kPathStart;
        } else {
            if (auto error = set_host_from_buffer()) return error;
            if (url_.host->serialized == "localhost") url_.host = Host{};
            state_ = State::kPathStart;
        }
        return std::nullopt;
    }

    // Special schemes always enter the path state, consuming one leading slash or backslash; a
    // non-special URL that ends here keeps an empty path.
    Error path_start() {
        if (special()) {
            state_ = State::kPath;
            if (!is('/') && !is('\\')) --pointer_;
        } else if (is('?')) {
            url_.query = "";
            state_ = State::kQuery;
        } else if (is('#')) {
            url_.fragment = "";
            state_ = State::kFragment;
        } else if (!eof()) {
            state_ = State::kPath;
            if (!is('/')) --pointer_;
        }
        return std::nullopt;
    }

    Error path() {
        const bool slash = is_slash_or_special_backslash();
        if (!(eof() || slash || is('?') || is('#'))) {
            // Segments are collected already percent-encoded, so dot segments are compared in
            // encoded form.
            percent_encode_append(buffer_, std::string_view(&c_, 1), PercentEncodeSet::kPath);
            return std::nullopt;
        }
        // For "/a/b/../c", the ".." removes "b" and, being followed by a slash, adds nothing,
        // giving [a, c]. At the end of input, "/a/.." removes "a" and adds an empty segment,
        // giving [""].
        if (is_double_dot_segment(buffer_)) {
            shorten_path();
            if (!slash) url_.path.emplace_back();
        } else if (is_single_dot_segment(buffer_)) {
            if (!slash) url_.path.emplace_back();
        } else {
            // Only the leading segment of a file path can be a drive letter, and "C|" is written
            // as "C:".
            if (url_.scheme == "file" && url_.path.empty() && is_windows_drive_letter(buffer_))
                buffer_[1] = ':';
            url_.path.push_back(std::move(buffer_));
        }
        buffer_.clear();
        if (is('?')) {
            url_.query = "";
            state_ = State::kQuery;
        } else if (is('#')) {
            url_.fragment = "";
            state_ = State::kFragment;
        }
        return std::nullopt;
    }

    Error opaque_path() {
        if (is('?')) {
            url_.query = "";
            state_ = State::kQuery;
        } else if (is('#')) {
            url_.fragment = "";
            state_ = State::kFragment;
        } else if (is(' ')) {
            // A space that would end the path once the query or fragment is gone is written encoded, so
            // that the serialised URL reads back with the same path.
            url_.opaque_path += remaining_starts_with('?') || remaining_starts_with('#') ? "%20" : " ";
        } else if (!eof()) {
            percent_encode_append(url_.opaque_path, std::string_view(&c_, 1), PercentEncodeSet::kC0Control);
        }
        return std::nullopt;
    }

    // Every transition into this state first sets url_.query to "", so the dereference below
    // always finds a value.
    Error query() {
        if (eof() || is('#')) {
            const auto set = special() ? PercentEncodeSet::kSpecialQuery : PercentEncodeSet::kQuery;
            // The query is encoded in one go at its end, with the encode set chosen by whether the
            // scheme is special.
            percent_encode_append(*url_.query, buffer_, set);
            buffer_.clear();
            if (is('#')) {
                url_.fragment = "";
                state_ = State::kFragment;
            }
        } else {
            buffer_ += c_;
        }
        return std::nullopt;
    }

    // Each state that switches here sets url_.fragment first; characters are encoded one at a time
    // as they arrive.
    Error fragment() {
        if (!eof())
            percent_encode_append(*url_.fragment, std::string_view(&c_, 1), PercentEncodeSet::kFragment);
        return std::nullopt;
    }

    std::string input_;
    const UrlRecord* base_;
    UrlRecord url_;
    State state_ = State::kSchemeStart;
    // pointer_ may briefly be -1, so that the loop's increment lands on index 0.
    std::ptrdiff_t pointer_ = 0;
    char c_ = kEof;
    bool at_eof_ = false;
    // Digits read so far; empty when the port had no digits.
    std::optional<unsigned> port_value_;
    // Scratch text shared by the scheme, authority, host, file-host, path and query states; each
    // state clears it when it is done.
    std::string buffer_;
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
};

}  // namespace

// Each call builds a fresh Parser, whose state is used up by a single run.
Result<UrlRecord, std::string> parse_url_record(std::string_view input, const UrlRecord* base) {
    return Parser(input, base).run();
}

}  // namespace velka::net
