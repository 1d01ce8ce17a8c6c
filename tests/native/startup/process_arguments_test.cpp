// The process's own arguments, as start-up keeps them for an update's installer.
#include "app/process_arguments.hpp"

#include <gtest/gtest.h>

namespace velka::app {
namespace {

TEST(ProcessArguments, EverythingAfterTheProgramPathByteForByte) {
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"/opt/velka/velka-launcher"}, {}},
        {{"/opt/velka/velka-launcher", "--foo", "bar"}, {"--foo", "bar"}},
        // Nothing is split, trimmed or dropped: the installer decides how to quote.
        {{"velka-launcher", "a b", "", "\t", "/x"}, {"a b", "", "\t", "/x"}},
        {{"velka-launcher", "\xD0\x9A\xD0\x95\xD0\x9B\xD0\xA3", "\xFF"},
         {"\xD0\x9A\xD0\x95\xD0\x9B\xD0\xA3", "\xFF"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(process_arguments(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
    }
}

TEST(ProcessArguments, NoProgramPathMeansNoArguments) {
    EXPECT_TRUE(process_arguments(0, nullptr).empty());
    const char* const argv[] = {nullptr};
    EXPECT_TRUE(process_arguments(0, argv).empty());
}

}  // namespace
}  // namespace velka::app
