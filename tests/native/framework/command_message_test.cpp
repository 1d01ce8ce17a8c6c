// Reading what a page posts to the channel: {cmd, args}, and nothing that could take the reader down.
#include "platform/gtk/command_message.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velka::platform::gtk {
namespace {

// The command name comes out as a string, and args as the parsed JSON value, compared here as a
// whole.
TEST(CommandMessage, ReadsCommandAndArguments) {
    auto read = read_command_message(R"({"cmd":"ping_server","args":{"serverId":"rust-1"}})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->command, "ping_server");
    EXPECT_EQ(read->args, nlohmann::json({{"serverId", "rust-1"}}));
}

// An absent args member and an explicit null both become {}, so a handler gets an object for
// either.
TEST(CommandMessage, MissingOrNullArgumentsReadAsAnEmptyObject) {
    for (const char* text : {R"({"cmd":"app_info"})", R"({"cmd":"app_info","args":null})"}) {
        auto read = read_command_message(text);
        ASSERT_TRUE(read.ok()) << text;
        EXPECT_EQ(read->args, nlohmann::json::object()) << text;
    }
}

// Only the JSON boolean true sets bytes_payload. The string "true" and the number 1 read as false,
// and the message is still accepted.
TEST(CommandMessage, TheChannelScriptsMarkOfABinaryPayloadIsRead) {
    const struct {
        const char* text;
        bool bytes_payload;
    } cases[] = {
        {R"({"cmd":"ping_server","bytesPayload":true})", true},
        {R"({"cmd":"ping_server","args":{"serverId":"x"},"bytesPayload":true})", true},
        {R"({"cmd":"ping_server","args":{"serverId":"x"}})", false},
        {R"({"cmd":"ping_server","bytesPayload":"true"})", false},
        {R"({"cmd":"ping_server","bytesPayload":1})", false},
    };
    for (const auto& c : cases) {
        auto read = read_command_message(c.text);
        ASSERT_TRUE(read.ok()) << c.text;
        EXPECT_EQ(read->bytes_payload, c.bytes_payload) << c.text;
    }
}

// Any args value is taken. An array here is kept as it is, for the command's own argument reader
// to judge.
TEST(CommandMessage, ArgumentsThatAreNotAnObjectArePassedOnForTheArgumentReader) {
    auto read = read_command_message(R"({"cmd":"open_site","args":[1,2]})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->args, nlohmann::json::array({1, 2}));
}

// Each of these gives the same single error text: empty text, non-objects, a missing or non-string
// cmd, truncated JSON, a 0xff byte that is not UTF-8, and nesting past the limit. substr keeps the
// failure output short for the deep case.
TEST(CommandMessage, RefusesWhatIsNotACall) {
    const std::string deep = std::string(kMaxMessageDepth + 1, '[') + std::string(kMaxMessageDepth + 1, ']');
    for (const std::string& text :
         {std::string(""), std::string("null"), std::string(R"("app_info")"), std::string("[]"),
          std::string(R"({"args":{}})"), std::string(R"({"cmd":7})"), std::string(R"({"cmd":null})"),
          std::string(R"({"cmd":"a")"), std::string("{\"cmd\":\"a\xff\"}"),
          R"({"cmd":"a","args":)" + deep + "}"}) {
        auto read = read_command_message(text);
        ASSERT_FALSE(read.ok()) << text.substr(0, 60);
        EXPECT_EQ(read.error(), "invalid IPC message: expected {cmd, args}");
    }
}

// Five hundred brackets inside a string leave the message readable. The second message nests the
// outer object, the args object and kMaxMessageDepth-2 arrays, kMaxMessageDepth levels in all, and
// is accepted; the deep case above reaches kMaxMessageDepth+2 levels.
TEST(CommandMessage, DepthIsCountedOutsideStringsOnly) {
    const std::string brackets(500, '[');
    auto read = read_command_message(R"({"cmd":"api_request","args":{"path":")" + brackets + R"("}})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->args["path"], brackets);
    const std::string nested =
        std::string(kMaxMessageDepth - 2, '[') + std::string(kMaxMessageDepth - 2, ']');
    EXPECT_TRUE(read_command_message(R"({"cmd":"x","args":{"a":)" + nested + "}}").ok());
}

}  // namespace
}  // namespace velka::platform::gtk
