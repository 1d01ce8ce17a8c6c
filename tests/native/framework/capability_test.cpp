// The check every call from a page passes before the command handler: window label, origin, command.
#include "platform/gtk/capability.hpp"

#include <gtest/gtest.h>

namespace velka::platform::gtk {
namespace {

// Every parameterized case checks against this set: three granted commands, the window label main,
// and a boolean set to true.
CapabilitySet launcher_capability() {
    return {{"api_request", "app_info", "sign_in"}, "main", true};
}

// One call as it reaches the check: the sending window's label, the URI of the page that sent it,
// the command name, and whether the call must pass.
struct CallCase {
    const char* label;
    const char* page_uri;
    const char* command;
    bool allowed;
};

class CapabilityCheck : public testing::TestWithParam<CallCase> {};

// An empty optional means the call may go on. Any refusal, whether for the command, the window or
// the origin, must carry the same ACL text naming the command.
TEST_P(CapabilityCheck, AllowsOnlyGrantedCommandsOfMainOnTheAppOrigin) {
    const CallCase& c = GetParam();
    const auto refusal = refuse_call(launcher_capability(), {c.label, c.page_uri}, c.command);
    if (c.allowed) {
        // The streamed text is evaluated only when the expectation fails, which is when refusal
        // holds a value, so it is dereferenced only then.
        EXPECT_FALSE(refusal.has_value()) << *refusal;
    } else {
        // ASSERT, not EXPECT, so the case stops before the dereference below when no refusal came.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(*refusal, "Command " + std::string(c.command) + " not allowed by ACL");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CapabilityCheck,
    testing::Values(CallCase{"main", "velka://app/index.html", "app_info", true},
                    CallCase{"main", "velka://app/", "api_request", true},
                    CallCase{"main", "velka://app/index.html?x=1#y", "sign_in", true},
                    // commands outside the grant, framework-style names and near misses
                    CallCase{"main", "velka://app/index.html", "plugin:event|listen", false},
                    CallCase{"main", "velka://app/index.html", "app_info ", false},
                    CallCase{"main", "velka://app/index.html", "APP_INFO", false},
                    CallCase{"main", "velka://app/index.html", "", false},
                    // another window
                    CallCase{"Main", "velka://app/index.html", "app_info", false},
                    CallCase{"", "velka://app/index.html", "app_info", false},
                    CallCase{"main2", "velka://app/index.html", "app_info", false},
                    // pages of other origins, look-alikes included
                    CallCase{"main", "http://127.0.0.1:8080/index.html", "app_info", false},
                    CallCase{"main", "velka://app", "app_info", false},
                    CallCase{"main", "velka://app.evil/index.html", "app_info", false},
                    CallCase{"main", "velka://app:80/index.html", "app_info", false},
                    CallCase{"main", "velka://application/index.html", "app_info", false},
                    CallCase{"main", "velka://other/index.html", "app_info", false},
                    CallCase{"main", "data:text/html,velka://app/", "app_info", false},
                    CallCase{"main", "about:blank", "app_info", false},
                    CallCase{"main", "", "app_info", false}));

// The loopback page refused in the list above passes once local_only is cleared, with label and
// command still granted.
TEST(CapabilityCheck, RemoteOriginsPassOnlyWhenTheCapabilityIsNotLocalOnly) {
    CapabilitySet capability = launcher_capability();
    capability.local_only = false;
    EXPECT_FALSE(refuse_call(capability, {"main", "http://127.0.0.1:8080/"}, "app_info").has_value());
}

// The not-found text names the command in the same pattern as the ACL refusal.
TEST(CapabilityCheck, UnknownCommandTextNamesTheCommand) {
    EXPECT_EQ(command_not_found("app_info"), "Command app_info not found");
}

}  // namespace
}  // namespace velka::platform::gtk
