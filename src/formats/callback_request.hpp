#pragma once
// What one connection to the loopback callback asked for, judged from the bytes it sent: only a GET of
// "/callback" whose query carries this sign-in's state and a code or an error counts.

#include <string>
#include <string_view>
#include <vector>

namespace velka::session {

struct CallbackOutcome {
    enum class Kind { bad, error, code };
    Kind kind = Kind::bad;
    std::string code;  // the decoded code, for Kind::code
};

// `received`: everything read from the connection; only the part before the first CR LF (all of it
// without one) is looked at. The state comparison takes the same time wherever the first difference is.
CallbackOutcome judge_callback_request(std::string_view received, std::string_view expected_state);

// The pieces of `text` (UTF-8) between runs of characters with the Unicode White_Space property.
std::vector<std::string_view> split_at_white_space(std::string_view text);

// Equal length and equal bytes, reading every byte whatever the first difference.
bool constant_time_equal(std::string_view a, std::string_view b);

}  // namespace velka::session
