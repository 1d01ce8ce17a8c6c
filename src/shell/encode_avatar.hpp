#pragma once
// encode_avatar: the profile picture as lossy WebP, for a web view whose canvas cannot write WebP (it
// falls back to PNG). The page draws the 256 x 256 picture itself and hands over its RGBA pixels; the
// answer is the avatar's data URL, which the page checks like one it made itself.

#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velka::shell {

inline constexpr int kAvatarSide = 256;
inline constexpr std::size_t kAvatarRgbaBytes = std::size_t{kAvatarSide} * kAvatarSide * 4;
// libwebp's scale; the page's own export asks for 0.85.
inline constexpr float kAvatarQuality = 85.0f;

// "data:image/webp;base64," and the encoded picture; nothing when the encoder fails. A few milliseconds of
// CPU: the command runs it on the blocking pool.
std::optional<std::string> avatar_data_url(std::span<const std::uint8_t> rgba);

// Reads `rgba` (the argument reader has checked its length).
asio::awaitable<CommandReply> encode_avatar_command(AppState& state, CommandArgs args);

}  // namespace velka::shell
