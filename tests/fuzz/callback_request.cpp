// The loopback callback's request reader: whatever a connection sends, nothing but a request naming this
// sign-in's state is answered, and the decision rests on the request line alone.
#include "formats/callback_request.hpp"
#include "fuzz_check.hpp"

#include <string>

using velka::fuzz::require;
using velka::session::CallbackOutcome;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view kState = "s7Yk2_fQ-0pZ";
    const std::string_view received = velka::fuzz::as_text(data, size);
    const CallbackOutcome outcome = velka::session::judge_callback_request(received, kState);
    if (outcome.kind != CallbackOutcome::Kind::code)
        require(outcome.code.empty(), "a code only with Kind::code");

    // A state that no request can name: decoded query values are well-formed UTF-8, and 0xFF never is.
    const CallbackOutcome unknown = velka::session::judge_callback_request(received, "\xFFx");
    require(unknown.kind == CallbackOutcome::Kind::bad, "a request without the state is refused");

    // Whatever follows the first CR LF changes nothing.
    const auto end = received.find("\r\n");
    if (end != std::string_view::npos) {
        const CallbackOutcome line_only =
            velka::session::judge_callback_request(received.substr(0, end), kState);
        require(line_only.kind == outcome.kind && line_only.code == outcome.code,
                "only the request line counts");
    }

    for (const auto piece : velka::session::split_at_white_space(received))
        require(!piece.empty(), "no empty piece");
    return 0;
}
