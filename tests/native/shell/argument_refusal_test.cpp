/*
 * Sends commands with bad arguments through the dispatch fixture and checks that each is refused
 * with one rejected answer carrying the reader's exact text. The cases cover each JSON type given
 * in place of a text, the strict base64 and length rules for avatar pixels, and which of several
 * bad arguments gets named. They also cover how a bytes payload is refused. A last group checks
 * calls that get past the reader and reach the command itself.
 */
#include "dispatch_fixture.hpp"

#include "core/command_error.hpp"
#include "formats/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::shell {
namespace {

using testing::DispatchFixture;

// One refusal case: a label for the failure trace, the command name, the arguments sent and the
// exact text expected.
struct Case {
    std::string label;
    std::string command;
    nlohmann::json args;
    std::string refusal;
};

// Refusals are answered as JSON texts, and they come instead of the command's own answer.
void expect_refusals(const std::vector<Case>& cases, bool bytes_payload = false) {
    DispatchFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto call = fixture.call(c.command, c.args, bytes_payload);
        // A refusal must still be handled, must reject rather than resolve, and must be the only
        // answer the call gets.
        ASSERT_TRUE(call.handled);
        auto answer = call.responder->wait_for_answer();
        ASSERT_TRUE(answer.has_value());
        EXPECT_FALSE(answer->resolved);
        // The expected text is compared as a JSON string value, not as an object.
        EXPECT_EQ(answer->value, nlohmann::ordered_json(c.refusal));
        EXPECT_EQ(call.responder->answers().size(), 1u);
    }
}

// Each JSON type is named in the wording for its kind: integer, boolean and floating point with
// the value in backticks, and null, map and sequence without one. Arguments sent as an array
// rather than an object read as if every key were absent.
TEST(ArgumentRefusal, AbsentAndMistypedArgumentsAreRefusedWithTheFrameworkText) {
    expect_refusals({
        {"required key absent", "ping_server", nlohmann::json::object(),
         "invalid args `serverId` for command `ping_server`: command ping_server missing required key "
         "serverId"},
        {"required text is a number",
         "ping_server",
         {{"serverId", 5}},
         "invalid args `serverId` for command `ping_server`: invalid type: integer `5`, expected a string"},
        {"required text is null",
         "open_site",
         {{"path", nullptr}},
         "invalid args `path` for command `open_site`: invalid type: null, expected a string"},
        {"required text is an object",
         "open_checkout",
         {{"url", {{"href", "x"}}}},
         "invalid args `url` for command `open_checkout`: invalid type: map, expected a string"},
        {"required text is a list",
         "launch_server",
         {{"serverId", {1, 2}}},
         "invalid args `serverId` for command `launch_server`: invalid type: sequence, expected a string"},
        {"required text is a boolean",
         "api_request",
         {{"method", true}, {"path", "/v1/me"}},
         "invalid args `method` for command `api_request`: invalid type: boolean `true`, expected a string"},
        {"required text is a fraction",
         "api_request",
         {{"method", "GET"}, {"path", 1.5}},
         "invalid args `path` for command `api_request`: invalid type: floating point `1.5`, expected a "
         "string"},
        {"optional text is a number",
         "sign_in",
         {{"locale", 5}},
         "invalid args `locale` for command `sign_in`: invalid type: integer `5`, expected a string"},
        {"optional text is a string list",
         "launch_server",
         {{"serverId", "s1"}, {"locale", {"en"}}},
         "invalid args `locale` for command `launch_server`: invalid type: sequence, expected a string"},
        {"headers is not an object",
         "api_request",
         {{"method", "GET"}, {"path", "/v1/me"}, {"headers", "x"}},
         "invalid args `headers` for command `api_request`: invalid type: string \"x\", expected a map"},
        {"a header value is not a text",
         "api_request",
         {{"method", "GET"}, {"path", "/v1/me"}, {"headers", {{"Accept-Language", "uk"}, {"X-Count", 2}}}},
         "invalid args `headers` for command `api_request`: invalid type: integer `2`, expected a string"},
        {"arguments are not an object", "open_site", nlohmann::json::array({"/news"}),
         "invalid args `path` for command `open_site`: command open_site missing required key path"},
    });
}

// The picture's pixels: standard base64 of exactly 256 x 256 x 4 bytes, nothing else.
TEST(ArgumentRefusal, AvatarPixelsMustBeBase64OfExactlyOnePicture) {
    // 262144 is 256 x 256 x 4, one RGBA picture.
    const std::string prefix = "invalid args `rgba` for command `encode_avatar`: ";
    const std::string expected = ", expected standard base64 of 262144 bytes";
    // Encodes size bytes of 0x7f in standard base64 with padding.
    const auto base64_of = [](std::size_t size) {
        return net::encode_base64(std::vector<std::uint8_t>(size, 0x7f));
    };
    const std::string picture = base64_of(262'144);
    // 262144 bytes leave one byte after whole groups of three, so the picture ends in "==". Two
    // joined copies therefore carry padding in the middle and are invalid base64, while
    // base64_of(524288) is valid and is refused only by its length. The first four characters
    // swapped for -_-_, a line break after 76 characters and a data URL prefix all fall outside
    // the strict alphabet. An empty string decodes to zero bytes and fails on length, as do
    // 262143, 262145 and the 196608 bytes of 256 x 256 x 3.
    expect_refusals({
        {"absent", "encode_avatar", nlohmann::json::object(),
         prefix + "command encode_avatar missing required key rgba"},
        {"null", "encode_avatar", {{"rgba", nullptr}}, prefix + "invalid type: null" + expected},
        {"a number", "encode_avatar", {{"rgba", 5}}, prefix + "invalid type: integer `5`" + expected},
        {"a list of bytes",
         "encode_avatar",
         {{"rgba", {1, 2, 3, 4}}},
         prefix + "invalid type: sequence" + expected},
        {"an object",
         "encode_avatar",
         {{"rgba", {{"data", picture}}}},
         prefix + "invalid type: map" + expected},
        {"the URL-safe alphabet",
         "encode_avatar",
         {{"rgba", "-_-_" + picture.substr(4)}},
         prefix + "invalid value: a string that is not standard base64" + expected},
        {"padding left out",
         "encode_avatar",
         {{"rgba", "AAA"}},
         prefix + "invalid value: a string that is not standard base64" + expected},
        {"two pictures joined",
         "encode_avatar",
         {{"rgba", picture + picture}},
         prefix + "invalid value: a string that is not standard base64" + expected},
        {"a line break",
         "encode_avatar",
         {{"rgba", picture.substr(0, 76) + "\n" + picture.substr(76)}},
         prefix + "invalid value: a string that is not standard base64" + expected},
        {"a data URL",
         "encode_avatar",
         {{"rgba", "data:application/octet-stream;base64," + picture}},
         prefix + "invalid value: a string that is not standard base64" + expected},
        {"empty", "encode_avatar", {{"rgba", ""}}, prefix + "invalid length 0" + expected},
        {"one byte short",
         "encode_avatar",
         {{"rgba", base64_of(262'143)}},
         prefix + "invalid length 262143" + expected},
        {"one byte over",
         "encode_avatar",
         {{"rgba", base64_of(262'145)}},
         prefix + "invalid length 262145" + expected},
        {"RGB without alpha",
         "encode_avatar",
         {{"rgba", base64_of(196'608)}},
         prefix + "invalid length 196608" + expected},
        {"twice the picture",
         "encode_avatar",
         {{"rgba", base64_of(524'288)}},
         prefix + "invalid length 524288" + expected},
    });
}

// Arguments are read in the command's own order, and reading stops at the first one that fails, so
// later bad or absent arguments are never named.
TEST(ArgumentRefusal, TheFirstBadArgumentInTheCommandsOrderDecides) {
    expect_refusals({
        {"method absent wins over a bad path",
         "api_request",
         {{"path", 1}},
         "invalid args `method` for command `api_request`: command api_request missing required key method"},
        {"bad method wins over absent path",
         "api_request",
         {{"method", 1}},
         "invalid args `method` for command `api_request`: invalid type: integer `1`, expected a string"},
        {"bad path wins over bad body and headers",
         "api_request",
         {{"method", "GET"}, {"headers", 3}, {"body", {1}}},
         "invalid args `path` for command `api_request`: command api_request missing required key path"},
        {"serverId before locale",
         "launch_server",
         {{"locale", 7}},
         "invalid args `serverId` for command `launch_server`: command launch_server missing required key "
         "serverId"},
    });
}

// With a bytes payload there are no JSON keys, so the first argument that must come from the
// payload is refused with a wording of its own, without the invalid args prefix. State arguments
// are not taken from the payload, so for api_request the refusal names method.
TEST(ArgumentRefusal, ABytesPayloadIsRefusedAtTheFirstArgumentReadFromIt) {
    expect_refusals(
        {
            {"immediate", "open_site", nlohmann::json::object(),
             "command open_site expected a value for key path but the IPC call used a bytes payload"},
            {"state arguments come first but are not read from the payload", "api_request",
             nlohmann::json::object(),
             "command api_request expected a value for key method but the IPC call used a bytes payload"},
            {"optional argument", "sign_in", nlohmann::json::object(),
             "command sign_in expected a value for key locale but the IPC call used a bytes payload"},
            {"the picture's pixels", "encode_avatar", nlohmann::json::object(),
             "command encode_avatar expected a value for key rgba but the IPC call used a bytes payload"},
        },
        /*bytes_payload=*/true);
}

// Commands with no argument from the page, or optional ones left out or null, get past the reader:
// their answer is the command's own (a CommandError object), not a refusal text.
TEST(ArgumentRefusal, NothingToReadOrNullOptionalsReachTheCommand) {
    // A command that should get past the reader; bytes_payload is passed on to the call.
    struct Pass {
        std::string command;
        nlohmann::json args;
        bool bytes_payload;
    };
    // detect_games reads nothing and so passes even with a bytes payload. install_update's pending
    // key is ignored because state never comes from JSON. Null or empty optional body and headers
    // are accepted.
    const std::vector<Pass> cases = {
        {"detect_games", nlohmann::json::object(), false},
        {"detect_games", nlohmann::json::object(), true},
        {"install_update", {{"pending", "from the page"}}, false},  // state is never read from JSON
        {"sign_in", nlohmann::json::object(), false},
        {"sign_in", {{"locale", nullptr}}, false},
        {"launch_server", {{"serverId", "s1"}, {"locale", nullptr}}, false},
        {"api_request",
         {{"method", "GET"}, {"path", "/v1/me"}, {"body", nullptr}, {"headers", nullptr}},
         false},
        {"api_request",
         {{"method", "POST"},
          {"path", "/v1/cart"},
          {"body", {{"items", {1, 2}}}},
          {"headers", nlohmann::json::object()}},
         false},
    };
    DispatchFixture fixture;
    for (const Pass& c : cases) {
        SCOPED_TRACE(c.command + " " + c.args.dump());
        auto call = fixture.call(c.command, c.args, c.bytes_payload);
        auto answer = call.responder->wait_for_answer();
        ASSERT_TRUE(answer.has_value());
        // A command's own answer is a CommandError object, while a refusal would be a JSON string,
        // so an object shows the reader let the call through.
        EXPECT_TRUE(answer->value.is_object());
    }
}

}  // namespace
}  // namespace velka::shell
