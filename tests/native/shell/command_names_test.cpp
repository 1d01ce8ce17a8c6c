#include "dispatch_fixture.hpp"

#include "formats/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::shell {
namespace {

using testing::DispatchFixture;

// Every name is called with the arguments it needs, so that a recognised call is answered by the
// command rather than refused; an unrecognised one must get no answer at all.
TEST(CommandNames, OnlyTheFifteenWholeNamesAreHandled) {
    struct Case {
        std::string name;
        bool handled;
    };
    const std::vector<Case> cases = {
        {"sign_in", true},
        {"app_info", true},
        {"sign_out", true},
        {"open_site", true},
        {"auth_status", true},
        {"api_request", true},
        {"ping_server", true},
        {"diagnostics", true},
        {"detect_games", true},
        {"check_update", true},
        {"open_checkout", true},
        {"launch_server", true},
        {"encode_avatar", true},
        {"cancel_sign_in", true},
        {"install_update", true},
        // Lengths around the accepted range.
        {"", false},
        {"sign_i", false},           // 6
        {"sign_ix", false},          // 7, no such name
        {"cancel_sign_ix", false},   // 14, no such name
        {"cancel_sign_in_", false},  // 15
        {"install_updates", false},  // 15
        {"encode_avatars", false},   // 14, no such name
        // Near misses of the right length or one off.
        {"app_infox", false},
        {"sign_ou", false},
        {"sign_outx", false},
        {"APP_INFO", false},
        {"Sign_in", false},
        {"sign-in", false},
        {" sign_in", false},
        {"sign_in ", false},
        {std::string("app_info\0", 9), false},
        // No command is 10 bytes long.
        {"sign_outxy", false},
        {"app_info__", false},
    };
    DispatchFixture fixture;
    const nlohmann::json args = {{"path", "/"},
                                 {"url", "https://x.test/"},
                                 {"serverId", "s"},
                                 {"method", "GET"},
                                 {"rgba", net::encode_base64(std::vector<std::uint8_t>(262'144, 0))}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto call = fixture.call(c.name, args);
        EXPECT_EQ(call.handled, c.handled);
        if (c.handled) {
            ASSERT_TRUE(call.responder->wait_for_answer().has_value());
        } else {
            EXPECT_TRUE(call.responder->answers().empty());
        }
    }
}

}  // namespace
}  // namespace velka::shell
