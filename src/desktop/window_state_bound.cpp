#include "desktop/window_state_bound.hpp"

#include <vector>

namespace velka::desktop {

namespace {

// "{}" without records; else "{\n", the records with ",\n" between them, and "\n}".
constexpr std::size_t kEmptyFileBytes = 2;
constexpr std::size_t kSeparatorBytes = 2;

}  // namespace

WindowStates fit_window_states(WindowStates states, const std::function<bool(const std::string&)>& is_open,
                               std::size_t max_bytes) {
    // Each record costs its own text and one separator (or, for a single record, the two line feeds of
    // the braces, which are as long).
    std::vector<std::size_t> cost(states.size());
    std::size_t total = kEmptyFileBytes;
    for (std::size_t i = 0; i < states.size(); ++i) {
        cost[i] = window_state_record_text(states[i].first, states[i].second).size() + kSeparatorBytes;
        total += cost[i];
    }
    std::vector<bool> dropped(states.size(), false);
    for (std::size_t i = 0; i < states.size() && total > max_bytes; ++i) {
        if (is_open(states[i].first)) continue;
        dropped[i] = true;
        total -= cost[i];
    }
    WindowStates kept;
    kept.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!dropped[i]) kept.push_back(std::move(states[i]));
    }
    return kept;
}

}  // namespace velka::desktop
