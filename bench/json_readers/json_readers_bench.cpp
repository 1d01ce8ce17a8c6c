// Time of every JSON reader of the launcher on the shapes that have made readers slow, at 1, 2, 4 and
// 8 MiB, each against nlohmann's own reader (json::parse without a callback) on the same text. Target: each
// reader at most 5x the plain reader, and growing linearly: its ratio at 8 MiB at most 1.5x its ratio at
// 1 MiB.
// Times are the reading thread's CPU time: on a machine shared with other work, wall time would measure
// the others as well.

#include "desktop/window_state_json.hpp"
#include "formats/manifest.hpp"
#include "formats/strict_json.hpp"
#include "json_shapes.hpp"
#include "platform/gtk/command_message.hpp"

#include <nlohmann/json.hpp>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr std::size_t kSizes[] = {1 * kMiB, 2 * kMiB, 4 * kMiB, 8 * kMiB};
constexpr double kMaxRatio = 5.0;
constexpr double kMaxGrowth = 1.5;
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

struct Reader {
    const char* name;
    // Levels of nesting its document puts around the shape: the deep shape then stops at the reader's limit.
    std::size_t levels;
    std::string (*document)(const std::string& shape);
    // Whether it took the text; a refusal still reads it whole first.
    bool (*read)(const std::string& text);
    // Larger texts are refused before they are read.
    std::size_t max_bytes;
    const char* over_limit;
};

std::string as_is(const std::string& shape) {
    return shape;
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> list = {
        {"strict, sorted (parse_json_strict)", 0, as_is,
         [](const std::string& text) { return velka::net::parse_json_strict(text).ok(); }, kUnlimited, ""},
        {"strict, order kept (parse_ordered_json_strict)", 0, as_is,
         [](const std::string& text) { return velka::net::parse_ordered_json_strict(text).ok(); }, kUnlimited,
         ""},
        // The file is the shape itself: a foreign file is refused, but only once it has been read.
        {"window-state file", 0, as_is,
         [](const std::string& text) { return velka::desktop::parse_window_states(text).has_value(); },
         velka::desktop::kMaxWindowStateFileBytes, "refused: file over 1 MiB"},
        {"window-state text past the file limit", 0, as_is,
         [](const std::string& text) { return velka::desktop::parse_window_states(text).has_value(); },
         kUnlimited, ""},
        {"update manifest (read_manifest)", 1,
         [](const std::string& shape) {
             return R"({"version":"1.2.3","url":"https://updates.kelu-velka.gg/velka-launcher/1.2.3.exe",)"
                    R"("signature":"untrusted comment: x","extra":)" +
                    shape + "}";
         },
         [](const std::string& text) { return velka::update::read_manifest(text).ok(); }, kUnlimited, ""},
        {"page message (read_command_message)", 1,
         [](const std::string& shape) { return R"({"cmd":"app_info","args":)" + shape + "}"; },
         [](const std::string& text) { return velka::platform::gtk::read_command_message(text).ok(); },
         kUnlimited, ""},
    };
    return list;
}

struct Timing {
    double plain_ms;
    double reader_ms;
    bool accepted;
};

double thread_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Plain and reader reads alternate, so that a change in the machine's load touches both alike.
Timing time_reads(int runs, const std::string& text, const Reader& reader) {
    std::vector<double> plain;
    std::vector<double> ours;
    bool accepted = false;
    for (int i = 0; i < runs; ++i) {
        double start = thread_cpu_ms();
        if (nlohmann::json::parse(text, nullptr, false).is_discarded()) {
            std::fprintf(stderr, "the plain reader refused a %s text\n", reader.name);
            std::exit(1);
        }
        plain.push_back(thread_cpu_ms() - start);
        start = thread_cpu_ms();
        accepted = reader.read(text);
        ours.push_back(thread_cpu_ms() - start);
    }
    return {median(plain), median(ours), accepted};
}

struct Cell {
    std::optional<Timing> timing;  // nothing: refused unread
};

void print_shape(int runs, const velka::bench::JsonShape& shape) {
    std::printf("\n%s  %s\n", shape.name, shape.example);
    std::printf("%-48s", "reader");
    for (std::size_t size : kSizes) std::printf(" %20zu MiB", size / kMiB);
    std::printf(" %8s  %s\n", "8/1", "verdict, answer");

    for (const Reader& reader : readers()) {
        const std::size_t depth = velka::net::kMaxJsonDepth - reader.levels;
        std::vector<Cell> cells;
        for (std::size_t size : kSizes) {
            const std::string text = reader.document(shape.make(size, depth));
            if (text.size() > reader.max_bytes) {
                cells.push_back({});
                continue;
            }
            cells.push_back({time_reads(runs, text, reader)});
        }
        // The first reader reads the shape as it is: its plain times are those of the shape.
        if (&reader == &readers().front()) {
            std::printf("%-48s", "nlohmann::json::parse (plain)");
            for (const Cell& cell : cells) {
                char figure[32];
                std::snprintf(figure, sizeof figure, "%.1f ms", cell.timing->plain_ms);
                std::printf(" %24s", figure);
            }
            std::printf("\n");
        }

        std::printf("%-48s", reader.name);
        bool within = true;
        std::vector<double> ratios;
        for (const Cell& cell : cells) {
            if (!cell.timing) {
                std::printf(" %24s", reader.over_limit);
                continue;
            }
            const double ratio = cell.timing->reader_ms / cell.timing->plain_ms;
            ratios.push_back(ratio);
            within = within && ratio <= kMaxRatio;
            char figure[48];
            std::snprintf(figure, sizeof figure, "%.1f ms %6.2fx", cell.timing->reader_ms, ratio);
            std::printf(" %24s", figure);
        }
        const bool all_sizes = ratios.size() == std::size(kSizes);
        const double growth = all_sizes ? ratios.back() / ratios.front() : 0;
        if (all_sizes) {
            within = within && growth <= kMaxGrowth;
            std::printf(" %7.2fx", growth);
        } else {
            std::printf(" %8s", "-");
        }
        const bool accepted = cells.front().timing && cells.front().timing->accepted;
        std::printf("  %s, %s\n", within ? "ok" : "MISSED", accepted ? "read" : "refused after reading");
    }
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
    std::printf(
        "Each reader's time (CPU time of the reading thread) and its ratio to nlohmann's plain reader on\n"
        "the same text (median of %d alternating reads); 8/1: the ratio at 8 MiB over the ratio at 1 MiB. "
        "Target: ratio <= %.1fx,\n"
        "8/1 <= %.1fx. The manifest and the page message carry the shape as one member; the deep shape\n"
        "reaches the strict depth limit (%zu) in every reader's document.\n",
        runs, kMaxRatio, kMaxGrowth, velka::net::kMaxJsonDepth);
    for (const auto& shape : velka::bench::json_shapes()) print_shape(runs, shape);
    return 0;
}
