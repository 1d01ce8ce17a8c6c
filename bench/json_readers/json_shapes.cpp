#include "json_shapes.hpp"

#include <functional>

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

std::string window_records(std::size_t bytes, std::size_t) {
    static const std::string record =
        R"({"width":1180,"height":760,"x":10,"y":20,"prev_x":0,"prev_y":0,"maximized":false,)"
        R"("visible":true,"decorated":true,"fullscreen":false})";
    return object_of(bytes, [](std::size_t i) { return key("w", i) + record; });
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
    };
    return shapes;
}

}  // namespace velka::bench
