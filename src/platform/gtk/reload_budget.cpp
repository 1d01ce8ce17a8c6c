#include "platform/gtk/reload_budget.hpp"

#include <utility>

namespace velka::platform::gtk {

ReloadBudget::ReloadBudget(ReloadLimits limits, Clock now) : limits_(limits), now_(std::move(now)) {}

bool ReloadBudget::take() {
    const auto now = now_();
    // A reload exactly `within` ago has left the window.
    while (!taken_.empty() && now - taken_.front() >= limits_.within) taken_.pop_front();
    if (static_cast<int>(taken_.size()) >= limits_.reloads) return false;
    taken_.push_back(now);
    return true;
}

}  // namespace velka::platform::gtk
