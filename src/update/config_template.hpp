#pragma once
// The placeholders of the configuration template: what a build carries until its maker fills in a real
// update host and signing key. A build that still holds any of them has no update channel of its own.

#include <array>
#include <string_view>

namespace velka::update {

// Names under the reserved top-level domain "invalid" (RFC 2606), which no resolver ever answers.
inline constexpr std::string_view kTemplateUpdateHost = "updates.example.invalid";
inline constexpr std::string_view kTemplateDemoHost = "demo.invalid";

// Two-line minisign public-key files (key ids 0000000000000000 and FFFFFFFFFFFFFFFF, no usable key),
// base64 encoded as the updater settings carry a key.
inline constexpr std::array<std::string_view, 2> kTemplatePublicKeys = {
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMDAwMDAwMDAwMDAwMDAwMApSV1FBQUFBQUFBQUFBQUFBQUFBQUFB"
    "QUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQQo=",
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRkZGRkZGRkZGRkZGRkZGRgpSV1QvLy8vLy8vLy8vLy8vLy8vLy8v"
    "Ly8vLy8vLy8vLy8vLy8vLy8vLy8vLy8vLy8vLy8vLy8vLwo=",
};

}  // namespace velka::update
