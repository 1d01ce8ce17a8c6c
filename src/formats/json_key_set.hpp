#pragma once
// The keys of one JSON object while the strict reader builds it, for its duplicate check. The object's
// members hold the keys; the set holds their positions. A node-based hash set of key copies made the check
// most of the reading time of a large object, and more so the larger the object: a node and a copy per
// key, and every node walked again each time the set grows. Here a small object is searched member by
// member, and a large one through a flat table whose search reads one byte per slot (seven bits of the
// key's hash) and a member's position only where those match, so that the memory a search touches at
// random stays small enough for a processor's caches. The slots come from a keyed hash: with a fixed one,
// a sender could choose keys that fill one run of the table, and every later key would walk all of it.

#include "formats/keyed_hash.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace velka::net {

class JsonKeySet {
  public:
    // Adds `key` as the key of the member at `position` (the number of keys added before it) unless an
    // earlier member has the same key. `key_at(i)` gives the key of the member at position i < position.
    // Throws std::bad_alloc past 2^32 - 1 members, which no memory could hold as JSON values anyway.
    template <class KeyAt>
    bool insert(std::string_view key, std::size_t position, const KeyAt& key_at) {
        if (position >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
        if (position < kSearchedOneByOne) {
            for (std::size_t i = 0; i < position; ++i) {
                if (key_at(i) == key) return false;
            }
            return true;
        }
        // The first key past the small size brings the earlier ones into the table.
        if (tags_.empty() || (position + 1) * 2 > tags_.size()) rebuild(position, key_at);
        const std::size_t hash = hash_of(key);
        const std::uint8_t tag = tag_of(hash);
        const std::size_t last = tags_.size() - 1;
        for (std::size_t at = hash & last;; at = (at + 1) & last) {
            if (tags_[at] == kEmpty) {
                tags_[at] = tag;
                positions_[at] = static_cast<std::uint32_t>(position);
                return true;
            }
            if (tags_[at] == tag && key_at(positions_[at]) == key) return false;
        }
    }

  private:
    // Below this many members a search is cheaper than a table.
    static constexpr std::size_t kSearchedOneByOne = 8;
    static constexpr std::uint8_t kEmpty = 0;

    static std::size_t hash_of(std::string_view key) { return KeyedHash{}(key); }
    // The hash's top seven bits, never kEmpty; the slot comes from its low bits.
    static std::uint8_t tag_of(std::size_t hash) {
        return static_cast<std::uint8_t>(0x80 | (hash >> (sizeof(std::size_t) * 8 - 7)));
    }

    // A table for `keys` keys and one more, at most half full, its size a power of two; the keys come from
    // the members again (in order: the members are read one after the other).
    template <class KeyAt>
    void rebuild(std::size_t keys, const KeyAt& key_at) {
        std::size_t size = tags_.empty() ? 32 : tags_.size() * 2;
        while ((keys + 1) * 2 > size) size *= 2;
        tags_.assign(size, kEmpty);
        positions_ = std::make_unique_for_overwrite<std::uint32_t[]>(size);
        const std::size_t last = size - 1;
        for (std::size_t i = 0; i < keys; ++i) {
            const std::size_t hash = hash_of(key_at(i));
            std::size_t at = hash & last;
            while (tags_[at] != kEmpty) at = (at + 1) & last;
            tags_[at] = tag_of(hash);
            positions_[at] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<std::uint8_t> tags_;
    // The member at each used slot; only read where the tag matches.
    std::unique_ptr<std::uint32_t[]> positions_;
};

}  // namespace velka::net
