// How often a window may load its page again after its web process has ended.
#include "platform/gtk/reload_budget.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velka::platform::gtk {
namespace {

using std::chrono::seconds;

struct Case {
    const char* name;
    ReloadLimits limits;
    std::vector<int> attempts_at;  // seconds on the injected clock, in order
    std::vector<bool> allowed;
};

class ReloadBudgetTest : public testing::TestWithParam<Case> {};

TEST_P(ReloadBudgetTest, AllowsAtMostTheLimitInAnyStretch) {
    const Case& c = GetParam();
    std::chrono::steady_clock::time_point now{};
    ReloadBudget budget(c.limits, [&now] { return now; });
    std::vector<bool> answers;
    for (int at : c.attempts_at) {
        now = std::chrono::steady_clock::time_point{} + seconds(at);
        answers.push_back(budget.take());
    }
    EXPECT_EQ(answers, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, ReloadBudgetTest,
    testing::Values(Case{"three_at_once_then_no_more",
                         {3, seconds(60)},
                         {0, 0, 0, 0, 1},
                         {true, true, true, false, false}},
                    Case{"spread_out_all_allowed",
                         {3, seconds(60)},
                         {0, 61, 122, 183, 244},
                         {true, true, true, true, true}},
                    // The oldest reload leaves the stretch exactly `within` later, and frees one place only.
                    Case{"one_place_frees_after_the_stretch",
                         {3, seconds(60)},
                         {0, 10, 20, 59, 60, 61, 69, 70},
                         {true, true, true, false, true, false, false, true}},
                    // A refusal is no reload: it does not keep the budget spent for longer.
                    Case{"refusals_do_not_count",
                         {3, seconds(60)},
                         {0, 1, 2, 30, 40, 50, 60},
                         {true, true, true, false, false, false, true}},
                    Case{"a_budget_of_one", {1, seconds(60)}, {0, 59, 60}, {true, false, true}},
                    Case{"no_budget", {0, seconds(60)}, {0, 100}, {false, false}}),
    [](const testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace velka::platform::gtk
