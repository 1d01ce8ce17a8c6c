// The single-instance hand-over message, as another process sends it: both formats decode without fail,
// and a decoded hand-over survives encoding and decoding.
#include "desktop/handover_message.hpp"
#include "fuzz_check.hpp"

#include "core/utf8.hpp"

using velka::fuzz::require;
namespace desktop = velka::desktop;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = velka::fuzz::as_text(data, size);
    const std::uint8_t selector = velka::fuzz::take_byte(text);
    // The first byte picks the format and the rest is the message: a byte leaving 0 after % 3
    // gives the current format and 1 the legacy one; otherwise the byte itself is the format
    // number, so byte 5 asks for format 5.
    const std::uint64_t format = selector % 3 == 0   ? desktop::kHandoverFormat
                                 : selector % 3 == 1 ? desktop::kLegacyHandoverFormat
                                                     : selector;
    const auto handover = desktop::decode_handover(format, text);
    // Any bytes after the selector, empty included, must decode in a known format, and any other
    // format number must be refused.
    require(handover.has_value() ==
                (format == desktop::kHandoverFormat || format == desktop::kLegacyHandoverFormat),
            "exactly the two known formats decode");
    if (!handover) return 0;
    require(velka::utf8::is_valid(handover->working_directory), "the working directory is UTF-8");
    for (const auto& argument : handover->arguments)
        require(velka::utf8::is_valid(argument), "arguments are UTF-8");

    // The encoder writes only the current format, so a hand-over read in the legacy format must
    // come back equal when decoded as the current one.
    const std::string encoded = desktop::encode_handover(handover->working_directory, handover->arguments);
    const auto again = desktop::decode_handover(desktop::kHandoverFormat, encoded);
    require(again && *again == *handover, "a decoded hand-over survives encoding");
    return 0;
}
