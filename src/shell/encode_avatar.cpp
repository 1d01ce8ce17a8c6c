/*
 * Turns the page's 256 x 256 RGBA pixels into a lossy WebP data URL: avatar_data_url encodes and
 * base64-wraps them, and encode_avatar_command runs that on the blocking pool and answers the
 * string, or internal when encoding fails.
 */
#include "shell/encode_avatar.hpp"

#include "formats/base64.hpp"
#include "imaging/webp_encoder.hpp"
#include "runtime/runtime.hpp"

namespace velka::shell {

std::optional<std::string> avatar_data_url(std::span<const std::uint8_t> rgba) {
    const auto webp = imaging::encode_lossy_webp(rgba, kAvatarSide, kAvatarSide, kAvatarQuality);
    if (!webp) return std::nullopt;
    return "data:image/webp;base64," + net::encode_base64(*webp);
}

asio::awaitable<CommandReply> encode_avatar_command(AppState& state, CommandArgs args) {
    const std::vector<std::uint8_t>& rgba = args.bytes("rgba");
    // The lambda borrows the argument bytes; args is a coroutine parameter and so stays alive in
    // the frame until run_blocking resumes.
    auto url = co_await runtime::run_blocking(state.runtime.blocking_pool(),
                                              [&rgba] { return avatar_data_url(rgba); });
    if (!url) co_return fail(errors::internal());
    co_return nlohmann::ordered_json(std::move(*url));
}

}  // namespace velka::shell
