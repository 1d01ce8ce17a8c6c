#include "json_shapes.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace velka::bench {

namespace {

// {member(0),member(1),...} with as many members as fit in `bytes`.
std::string object_of(std::size_t bytes, const std::function<std::string(std::size_t)>& member) {
    std::string text = "{";
    for (std::size_t i = 0;; ++i) {
        std::string next = (i > 0 ? "," : "") + member(i);
        if (text.size() + next.size() + 1 > bytes) break;
        text += next;
    }
    return text + "}";
}

std::string key(const char* prefix, std::size_t i) {
    return "\"" + std::string(prefix) + std::to_string(i) + "\":";
}

// `unit` repeated to about `bytes` bytes.
std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string text;
    while (text.size() + unit.size() <= bytes) text += unit;
    return text;
}

std::string many_small_objects(std::size_t bytes, std::size_t) {
    return object_of(bytes, [](std::size_t i) { return key("", i) + "{}"; });
}

std::string many_members(std::size_t bytes, std::size_t) {
    return object_of(bytes, [](std::size_t i) { return key("", i) + "0"; });
}

std::string deep_nesting(std::size_t bytes, std::size_t depth) {
    // Below the top-level object, each member holds a chain of depth - 1 objects.
    const std::size_t links = depth - 1;
    std::string chain;
    for (std::size_t i = 1; i < links; ++i) chain += "{\"a\":";
    chain += "{}";
    chain += std::string(links - 1, '}');
    return object_of(bytes, [&chain](std::size_t i) { return key("", i) + chain; });
}

std::string long_strings(std::size_t bytes, std::size_t) {
    // ASCII, two-, three- and four-byte characters, checked one by one by a strict reader.
    static const std::string text =
        repeated("KELU Velka \xD0\xB2\xD1\x96\xD0\xBA\xD0\xBD\xD0\xBE ventana \xE2\x82\xAC \xF0\x9F\x98\x80 ",
                 32 * 1024);
    return object_of(bytes, [](std::size_t i) { return key("s", i) + "\"" + text + "\""; });
}

std::string many_escapes(std::size_t bytes, std::size_t) {
    static const std::string text = repeated(R"(\n\t\"\\\/\u00e9\u0416\ud83d\ude00)", 1024);
    return object_of(bytes, [](std::size_t i) { return key("e", i) + "\"" + text + "\""; });
}

const std::string kWindowRecord =
    R"({"width":1180,"height":760,"x":10,"y":20,"prev_x":0,"prev_y":0,"maximized":false,)"
    R"("visible":true,"decorated":true,"fullscreen":false})";

std::string window_records(std::size_t bytes, std::size_t) {
    return object_of(bytes, [](std::size_t i) { return key("w", i) + kWindowRecord; });
}

// A shape's text for each size, made once: the keys aimed at std::hash take a brute-force search.
std::string made_once(std::size_t bytes, std::string (*make)(std::size_t)) {
    static std::map<std::pair<std::string (*)(std::size_t), std::size_t>, std::string> made;
    auto [entry, added] = made.try_emplace({make, bytes});
    if (added) entry->second = make(bytes);
    return entry->second;
}

std::size_t std_hash(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// Six-character keys whose std::hash puts them into the first 1/256 of the power-of-two table that an
// object of their number needs (a table at most half full, as the order-keeping reader keeps it). About
// one random key in 256 qualifies; with that hash they fill one run, which every insertion walks.
std::string clustered(std::size_t bytes) {
    constexpr std::size_t kKeyLength = 6;
    constexpr std::size_t kMemberBytes = kKeyLength + 5;  // "k":0,
    const std::size_t members = (bytes - 1) / kMemberBytes;
    std::size_t table = 32;
    while (table < 2 * members) table *= 2;
    const std::size_t window = table / 256;
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string text = "{";
    std::string candidate(kKeyLength, '0');
    for (std::uint64_t counter = 0, found = 0; found < members; ++counter) {
        std::uint64_t rest = counter;
        for (char& c : candidate) {
            c = kAlphabet[rest % 62];
            rest /= 62;
        }
        if ((std_hash(candidate) & (table - 1)) >= window) continue;
        text += (found++ > 0 ? ",\"" : "\"") + candidate + "\":0";
    }
    return text + "}";
}

// 256-byte keys sharing a 240-byte prefix, all with one std::hash. libstdc++'s string hash (64-bit
// MurmurHash2) is invertible block by block: after the prefix and a counter block, the last 8 bytes are
// solved for the wanted state, and a counter is kept when they come out printable, without quote or
// backslash.
const std::vector<std::string>& colliding_keys(std::size_t count) {
    constexpr std::uint64_t kMul = 0xc6a4a7935bd1e995ULL;
    constexpr std::uint64_t kSeed = 0xc70f6907ULL;
    constexpr std::size_t kLength = 256;
    constexpr std::uint64_t kWantedState = 0x5eedc0115104ULL;
    static const std::uint64_t mul_inverse = [] {
        std::uint64_t inverse = kMul;
        for (int i = 0; i < 6; ++i) inverse *= 2 - kMul * inverse;
        return inverse;
    }();
    const auto shift_mix = [](std::uint64_t v) { return v ^ (v >> 47); };
    const auto absorb = [&](std::uint64_t state, const char* block) {
        std::uint64_t value = 0;
        std::memcpy(&value, block, 8);
        return (state ^ (shift_mix(value * kMul) * kMul)) * kMul;
    };
    static const std::string prefix = [] {
        std::string text;
        while (text.size() < kLength - 16) text += "KELU Velka window label ";
        text.resize(kLength - 16);
        return text;
    }();
    static const std::uint64_t prefix_state = [&] {
        std::uint64_t state = kSeed ^ (kLength * kMul);
        for (std::size_t at = 0; at < prefix.size(); at += 8) state = absorb(state, prefix.data() + at);
        return state;
    }();

    static std::vector<std::string> keys;
    static std::uint64_t counter = 0;
    static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
    char tail[16];
    while (keys.size() < count) {
        std::uint64_t rest = counter++;
        for (int i = 0; i < 8; ++i, rest /= 64) tail[i] = kAlphabet[rest % 64];
        const std::uint64_t data = absorb(prefix_state, tail) ^ (kWantedState * mul_inverse);
        const std::uint64_t last = shift_mix(data * mul_inverse) * mul_inverse;
        std::memcpy(tail + 8, &last, 8);
        bool printable = true;
        for (int i = 8; i < 16; ++i) {
            const char c = tail[i];
            printable = printable && c >= 0x20 && c <= 0x7e && c != '"' && c != '\\';
        }
        if (!printable) continue;
        keys.push_back(prefix + std::string(tail, 16));
        if (std_hash(keys.back()) != std_hash(keys.front())) {
            std::fprintf(stderr, "colliding keys: std::hash is no longer the MurmurHash2 they aim at\n");
            std::exit(1);
        }
    }
    return keys;
}

// An object of the colliding keys, each with `value`.
std::string colliding_members(std::size_t bytes, const std::string& value) {
    const std::size_t members = (bytes - 1) / (256 + 4 + value.size());
    const auto& keys = colliding_keys(members);
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) text += (i > 0 ? ",\"" : "\"") + keys[i] + "\":" + value;
    return text + "}";
}

std::string clustered_keys(std::size_t bytes, std::size_t) {
    return made_once(bytes, clustered);
}

std::string colliding_long_keys(std::size_t bytes, std::size_t) {
    return made_once(bytes, [](std::size_t size) { return colliding_members(size, "0"); });
}

std::string colliding_window_labels(std::size_t bytes, std::size_t) {
    return made_once(bytes, [](std::size_t size) { return colliding_members(size, kWindowRecord); });
}

}  // namespace

const std::vector<JsonShape>& json_shapes() {
    static const std::vector<JsonShape> shapes = {
        {"many small objects", R"({"0":{},"1":{},...})", many_small_objects},
        {"one object of many members", R"({"0":0,"1":0,...})", many_members},
        {"deep nesting to the limit", R"({"0":{"a":{"a":...{}}},...})", deep_nesting},
        {"long strings", R"({"s0":"<32 KiB of UTF-8>",...})", long_strings},
        {"many escapes", R"({"e0":"\n\t\"\\\/\u00e9\u0416\ud83d\ude00...",...})", many_escapes},
        {"many window records", R"({"w0":{"width":1180,...},...})", window_records},
        {"keys clustered in std::hash", R"({"<6 bytes>":0,...} in one run of a power-of-two table)",
         clustered_keys},
        {"long keys colliding in std::hash", R"({"<256 bytes, 240 shared>":0,...}, one std::hash)",
         colliding_long_keys},
        {"window labels colliding in std::hash", R"({"<256 bytes, one std::hash>":{"width":1180,...},...})",
         colliding_window_labels},
    };
    return shapes;
}

}  // namespace velka::bench
