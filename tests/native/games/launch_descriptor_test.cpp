/*
 * Tests parse_launch_descriptor, which turns a parsed JSON value into a LaunchDescriptor or an
 * error result with ok(), error() and dereference. Most cases start from one complete object and
 * change a single member through descriptor_with, so each case isolates one rule. A descriptor may
 * be an object keyed by member name or an array of seven or eight values in fixed order. Its ping
 * target may likewise be an object or a two-element array.
 */
#include "formats/launch_descriptor.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::games {
namespace {

// nlohmann::json::parse throws on malformed text, so every literal passed here must be valid JSON.
nlohmann::json json(const std::string& text) {
    return nlohmann::json::parse(text);
}

constexpr const char* kId = "5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b11";

// A full descriptor object with one member replaced (or removed, when `value` is empty).
nlohmann::json descriptor_with(const std::string& key, const std::string& value) {
    // Every member here is valid, so an unchanged copy parses. steamAppId has no counterpart in
    // the expected LaunchDescriptor, which shows a member that is not kept is still accepted.
    nlohmann::json object = json(R"({"serverId":"5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b11","gameId":"rust",
        "method":"steam_uri","uri":"steam://connect/203.0.113.7:28015","host":"203.0.113.7","port":28015,
        "note":"","ping":{"protocol":"a2s","port":28016},"steamAppId":252490})");
    // An empty value means removal, so this helper cannot set a member to an empty string; cases
    // pass the JSON text "" for that.
    if (value.empty()) {
        object.erase(key);
    } else {
        // operator[] inserts the key when it is absent, so a case can add a member as well as
        // replace one.
        object[key] = json(value);
    }
    return object;
}

TEST(ParseLaunchDescriptor, ReadsTheObjectForm) {
    const auto descriptor = parse_launch_descriptor(descriptor_with("note", R"("connect by hand")"));
    ASSERT_TRUE(descriptor.ok()) << descriptor.error();
    // Aggregate order is serverId, gameId, method, uri, host, port, note, ping, the same order the
    // array form uses.
    const LaunchDescriptor expected{
        kId,           "rust", "steam_uri",       "steam://connect/203.0.113.7:28015",
        "203.0.113.7", 28015,  "connect by hand", PingTarget{PingProtocol::a2s, 28016}};
    EXPECT_EQ(*descriptor, expected);
}

TEST(ParseLaunchDescriptor, MembersByRule) {
    struct MemberCase {
        std::string key;
        std::string value;  // JSON text; empty: the member is absent
        bool reads;
    };
    // uri and ping may be absent or null, but note, serverId, host and port must be present, and
    // note is required even though it may be empty. Port must be a whole JSON number from 0 to
    // 65535: -0, 27015.0 and exponent forms are refused even though their values are whole and in
    // range. Within ping, extra keys are ignored, the protocol name is lower case only, and the
    // protocol may also be an object with exactly one key whose value is null.
    const MemberCase cases[] = {
        {"uri", "", true},
        {"uri", "null", true},
        {"uri", "5", false},
        {"ping", "", true},
        {"ping", "null", true},
        {"note", "", false},
        {"note", "null", false},
        {"serverId", "", false},
        {"gameId", "7", false},
        {"method", "\"anything\"", true},
        {"host", "\"\"", true},
        {"port", "0", true},
        {"port", "65535", true},
        {"port", "65536", false},
        {"port", "-1", false},
        {"port", "-0", false},
        {"port", "27015.0", false},
        {"port", "27015.5", false},
        {"port", "2.7015e4", false},
        {"port", "\"27015\"", false},
        {"port", "", false},
        {"ping", R"({"protocol":"tcp","port":28015,"extra":true})", true},
        {"ping", R"({"protocol":"TCP","port":28015})", false},
        {"ping", R"({"port":28015})", false},
        {"ping", R"({"protocol":"tcp"})", false},
        {"ping", R"({"protocol":"tcp","port":0})", true},
        {"ping", R"({"protocol":"tcp","port":70000})", false},
        {"ping", R"(["a2s",28015])", true},
        {"ping", R"(["a2s"])", false},
        {"ping", R"(["a2s",28015,1])", false},
        {"ping", R"({"protocol":{"a2s":null},"port":1})", true},
        {"ping", R"({"protocol":{"a2s":0},"port":1})", false},
        {"ping", R"({"protocol":{"udp":null},"port":1})", false},
        {"ping", R"({"protocol":{},"port":1})", false},
        {"ping", R"({"protocol":{"a2s":null,"tcp":null},"port":1})", false},
        {"ping", R"({"protocol":["a2s"],"port":1})", false},
        {"ping", "\"a2s\"", false},
        {"ping", "true", false},
    };
    for (const MemberCase& c : cases) {
        const auto descriptor = parse_launch_descriptor(descriptor_with(c.key, c.value));
        EXPECT_EQ(descriptor.ok(), c.reads) << c.key << " = " << c.value;
    }
}

TEST(ParseLaunchDescriptor, OptionalMembersAbsentOrNullAreNone) {
    // The first pass leaves uri and ping absent; the second sets both to explicit null. Both
    // passes must give std::nullopt.
    for (const std::string& value : {std::string(), std::string("null")}) {
        nlohmann::json object = descriptor_with("uri", value);
        object.erase("ping");
        // erase followed by re-adding as null lets the same loop body cover both the absent and
        // the null form of ping.
        if (!value.empty()) object["ping"] = nullptr;
        const auto descriptor = parse_launch_descriptor(object);
        ASSERT_TRUE(descriptor.ok());
        EXPECT_EQ(descriptor->uri, std::nullopt);
        EXPECT_EQ(descriptor->ping, std::nullopt);
    }
}

// The protocol is read either as a plain string or as a single-key object with a null value, and
// the ping as an object or a [protocol, port] pair. 65535 shows the upper port bound holds in the
// array form too.
TEST(ParseLaunchDescriptor, ReadsThePingProtocolInBothForms) {
    const auto from_object =
        parse_launch_descriptor(descriptor_with("ping", R"({"protocol":{"tcp":null},"port":7})"));
    ASSERT_TRUE(from_object.ok());
    EXPECT_EQ(from_object->ping, (PingTarget{PingProtocol::tcp, 7}));
    const auto from_array = parse_launch_descriptor(descriptor_with("ping", R"(["a2s",65535])"));
    ASSERT_TRUE(from_array.ok());
    EXPECT_EQ(from_array->ping, (PingTarget{PingProtocol::a2s, 65535}));
}

TEST(ParseLaunchDescriptor, ArrayFormTakesTheFieldsInOrder) {
    // The seven required positions: serverId, gameId, method, uri (null here), host, port and
    // note; an optional eighth element is the ping.
    const std::string seven =
        R"("5f0c6c1e-8d7a-4a51-9a53-0f2f0d6c9b11","cs2","manual_address",null,"2001:db8::5",27015,"n")";
    const auto without_ping = parse_launch_descriptor(json("[" + seven + "]"));
    ASSERT_TRUE(without_ping.ok());
    EXPECT_EQ(*without_ping, (LaunchDescriptor{kId, "cs2", "manual_address", std::nullopt, "2001:db8::5",
                                               27015, "n", std::nullopt}));

    const auto with_ping =
        parse_launch_descriptor(json("[" + seven + R"(,{"protocol":"tcp","port":27015}])"));
    ASSERT_TRUE(with_ping.ok());
    EXPECT_EQ(with_ping->ping, (PingTarget{PingProtocol::tcp, 27015}));
    // A null eighth element is accepted, just as a missing one is.
    EXPECT_TRUE(parse_launch_descriptor(json("[" + seven + ",null]")).ok());

    // Only seven or eight elements are accepted. Dropping uri shifts each later value one slot
    // left, so the types no longer match their positions.
    EXPECT_FALSE(parse_launch_descriptor(json(R"(["a","b","c",null,"h",1])")).ok());      // six
    EXPECT_FALSE(parse_launch_descriptor(json("[" + seven + ",null,null]")).ok());        // nine
    EXPECT_FALSE(parse_launch_descriptor(json(R"(["a","b","c","h",1,"n",null])")).ok());  // uri left out
    EXPECT_FALSE(parse_launch_descriptor(json("[" + seven + R"(,["a2s"]])")).ok());
}

TEST(ParseLaunchDescriptor, OtherJsonValuesFail) {
    // Scalars fail outright; an empty object lacks the required members and an empty array has too
    // few elements.
    for (const char* text : {"null", "true", "5", "\"descriptor\"", "{}", "[]"}) {
        EXPECT_FALSE(parse_launch_descriptor(json(text)).ok()) << text;
    }
}

}  // namespace
}  // namespace velka::games
