// The reply envelope: the shape the page's invoke() reads, and a text that is safe whatever the value holds.
#include "platform/gtk/reply_envelope.hpp"

#include <gtest/gtest.h>

namespace velka::platform::gtk {
namespace {

TEST(ReplyEnvelope, SuccessAndFailureShapes) {
    nlohmann::ordered_json info = {{"version", "0.1.3"}, {"os", "linux"}};
    EXPECT_EQ(success_envelope(info), R"({"ok":true,"value":{"version":"0.1.3","os":"linux"}})");
    EXPECT_EQ(success_envelope(nullptr), R"({"ok":true,"value":null})");
    EXPECT_EQ(failure_envelope("Command x not allowed by ACL"),
              R"({"ok":false,"error":"Command x not allowed by ACL"})");
    nlohmann::ordered_json error = {{"code", "network"}, {"message", "m"}};
    EXPECT_EQ(failure_envelope(error), R"({"ok":false,"error":{"code":"network","message":"m"}})");
}

TEST(ReplyEnvelope, EscapesEverythingOutsideAsciiAndReplacesInvalidUtf8) {
    // U+2028 (line separator), a Cyrillic letter, and a byte that is not UTF-8 at all.
    const std::string text =
        "a\xe2\x80\xa8"
        "b\xd0\x96"
        "c\xff";
    EXPECT_EQ(success_envelope(text), R"({"ok":true,"value":"a\u2028b\u0416c\ufffd"})");
}

}  // namespace
}  // namespace velka::platform::gtk
