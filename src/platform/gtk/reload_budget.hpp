#pragma once
// How often a window may load its page again after the page's web process has ended under it. A page
// that kills its process on every load (a message the engine cannot take, memory it cannot get) would
// otherwise be reloaded forever; past the budget the window gives up and says so. Plain C++ with an
// injectable clock, so that the policy is tested without a web view or real time.

#include <chrono>
#include <deque>
#include <functional>

namespace velka::platform::gtk {

// At most `reloads` reloads in any stretch of `within`.
struct ReloadLimits {
    int reloads = 3;
    std::chrono::steady_clock::duration within = std::chrono::seconds(60);
};

class ReloadBudget {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ReloadBudget(ReloadLimits limits = {}, Clock now = std::chrono::steady_clock::now);

    // True, and counted, when one more reload fits: fewer than `reloads` were taken in the last `within`.
    bool take();

  private:
    ReloadLimits limits_;
    Clock now_;
    std::deque<std::chrono::steady_clock::time_point> taken_;
};

}  // namespace velka::platform::gtk
