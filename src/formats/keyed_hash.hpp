#pragma once
// A hash for tables whose keys come from outside (JSON keys, paths in Steam's files, server ids). The
// standard library's string hash is fixed and public: a sender can choose keys that all land in one
// place of a table and make every insertion walk past all the others. SipHash under a key drawn at random
// once per process gives a sender nothing to aim at.

#include <cstddef>
#include <string_view>

namespace velka::net {

struct KeyedHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
};

}  // namespace velka::net
