// Time to read one large JSON object (about 100,000 members in 1 MiB, the most a reply or the window-state
// file may hold) through nlohmann's own reader and through ours, each with the ratio to nlohmann's.

#include "desktop/window_state_json.hpp"
#include "formats/strict_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kLimit = 1024 * 1024;

// {"00000":0,"00001":0,...}: ten bytes a member, as many as fit under the limit after `head` and the
// closing brace(s).
std::string members_object(const std::string& head, const std::string& tail, std::size_t members) {
    std::string text = head;
    char key[16];
    for (std::size_t i = 0; i < members; ++i) {
        std::snprintf(key, sizeof key, "%05zx", i);
        if (i > 0) text += ',';
        text += '"';
        text += key;
        text += "\":0";
    }
    return text + tail;
}

std::size_t members_under_limit(std::size_t overhead) {
    return (kLimit - overhead) / 10;
}

double median_ms(int runs, const std::function<bool()>& read) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!read()) {
            std::fprintf(stderr, "a reader refused the benchmark's input\n");
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::printf("usage: %s [--runs N]  (median of N reads of each, default 5)\n", argv[0]);
            return argv[i][0] == '-' && argv[i][1] == 'h' ? 0 : 2;
        }
    }

    // A reply of one flat object, and a foreign file of the same shape where the window state is read.
    const std::string flat = members_object("{", "}", members_under_limit(2));
    // A window-state file whose one record carries the same number of keys the reader ignores.
    const std::string record_head =
        R"({"main":{"width":1180,"height":760,"x":10,"y":20,"prev_x":0,"prev_y":0,"maximized":false,)"
        R"("visible":true,"decorated":true,"fullscreen":false,)";
    const std::string wide_record =
        members_object(record_head, "}}", members_under_limit(record_head.size() + 3));

    std::printf("flat object: %zu bytes, %zu members; window-state record: %zu bytes, %zu extra keys\n",
                flat.size(), members_under_limit(2), wide_record.size(),
                members_under_limit(record_head.size() + 3));
    std::printf("median of %d reads each\n\n", runs);

    const double plain =
        median_ms(runs, [&] { return nlohmann::json::parse(flat, nullptr, false).is_object(); });
    const auto row = [plain](const char* name, double ms) {
        std::printf("%-44s %10.1f ms %8.2fx\n", name, ms, ms / plain);
    };
    row("nlohmann::json::parse (plain reader)", plain);
    row("parse_json_strict (sorted)",
        median_ms(runs, [&] { return velka::net::parse_json_strict(flat).ok(); }));
    row("parse_ordered_json_strict (order kept)",
        median_ms(runs, [&] { return velka::net::parse_ordered_json_strict(flat).ok(); }));
    // A foreign file is refused, but only after it was read.
    row("parse_window_states, flat object (refused)",
        median_ms(runs, [&] { return !velka::desktop::parse_window_states(flat).has_value(); }));
    row("parse_window_states, record of many keys",
        median_ms(runs, [&] { return velka::desktop::parse_window_states(wide_record).has_value(); }));
    return 0;
}
