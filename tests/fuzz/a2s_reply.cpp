// The A2S reply check: any datagram a server (or anyone) sends to the probe's socket.
#include "formats/a2s_reply.hpp"
#include "fuzz_check.hpp"

#include <span>

using velka::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> datagram(data, size);
    if (velka::games::is_a2s_answer(datagram)) {
        require(size >= 5, "an answer has the header and its type byte");
        require(data[4] == 'A' || data[4] == 'I', "an answer is a challenge or an info reply");
    }
    return 0;
}
