/*
 * Classifies a package by comparing its leading bytes with two fixed signatures, and maps each
 * kind to a file extension.
 */
#include "update/installer_kind.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velka::update {

namespace {

constexpr std::array<std::uint8_t, 2> kExecutableMagic = {0x4D, 0x5A};
constexpr std::array<std::uint8_t, 8> kCompoundFileMagic = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

template <std::size_t N>
bool starts_with(ByteView bytes, const std::array<std::uint8_t, N>& magic) {
    // The size check comes first, so std::equal never reads past a short buffer. A one-byte
    // package matches neither signature.
    return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

std::optional<InstallerKind> detect_installer_kind(ByteView package) {
    if (starts_with(package, kExecutableMagic)) return InstallerKind::executable;
    if (starts_with(package, kCompoundFileMagic)) return InstallerKind::windows_installer;
    return std::nullopt;
}

std::string_view installer_extension(InstallerKind kind) {
    // Every kind other than executable maps to .msi.
    return kind == InstallerKind::executable ? ".exe" : ".msi";
}

}  // namespace velka::update
