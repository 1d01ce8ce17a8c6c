#pragma once
// The message a second start of the launcher hands to the running one: its working directory and its
// command line. The same bytes travel on every platform (a WM_COPYDATA message on Windows, a Unix socket
// on Linux), tagged with their format number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velka::desktop {

// The format every start sends: the parts separated by 0x00.
inline constexpr std::uint64_t kHandoverFormat = 1543;
// An older format that is still understood: the parts separated by '|', the data ending at the first
// 0x00.
inline constexpr std::uint64_t kLegacyHandoverFormat = 1542;

struct Handover {
    std::string working_directory;
    // The command line, the program path first.
    std::vector<std::string> arguments;

    friend bool operator==(const Handover&, const Handover&) = default;
};

// The payload of format 1543: the working directory, then 0x00 and one argument for each argument. Text
// that is not valid UTF-8 is repaired first (U+FFFD). An argument cannot hold 0x00 on any system, so the
// separator is unambiguous.
std::string encode_handover(std::string_view working_directory, const std::vector<std::string>& arguments);

// The hand-over carried by a message of format 1543 or 1542; nothing for any other format. Never
// refuses data of a known format: malformed text is repaired with U+FFFD. The part before the first
// separator is the working directory and every further part, empty ones included, is an argument.
std::optional<Handover> decode_handover(std::uint64_t format, std::string_view data);

}  // namespace velka::desktop
