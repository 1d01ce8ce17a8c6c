// Peak memory of one update installation: check, download, verification and staging of a signed package
// served by a loopback TLS update host. The host runs in a child process (the native tests' forked
// update host), so that the package it holds is not counted; the figure is this process's peak resident
// set (VmHWM) next to its size just before the installation started, and that set's two parts sampled
// on the way (resident_sampler.hpp): a package checked over a mapping of its file shows in the second.

#include "forked_update_host.hpp"
#include "resident_sampler.hpp"
#include "verify_timing.hpp"

#include "runtime/runtime.hpp"
#include "update/update_check.hpp"
#include "update/update_install.hpp"

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace velka;
using namespace velka::update;

struct Options {
    // Package size in MiB, shifted left by 20 to get bytes, e.g. 256 gives 268435456; parse
    // rejects 0.
    std::uint64_t mib = 256;
    testing::Algorithm algorithm = testing::Algorithm::prehashed;
    bool announce_length = true;
    // The host sends one MiB more than the transport's cap, without a length: the download is refused.
    bool over_cap = false;
    // No installation: the verification alone, next to minisign's.
    bool verify_only = false;
};

// With status 0 the text goes to standard output, otherwise to standard error; the process exits
// either way.
[[noreturn]] void usage(int status) {
    std::fprintf(status == 0 ? stdout : stderr,
                 "usage: bench_update_install [--mib N] [--legacy-signature] [--no-length] [--over-cap]\n"
                 "       bench_update_install --verify-vs-minisign [--mib N] [--legacy-signature]\n"
                 "  --mib N              package size in MiB (default 256)\n"
                 "  --legacy-signature   an \"Ed\" signature over the package itself (default: \"ED\",\n"
                 "                       over its BLAKE2b-512 digest, as minisign makes them today)\n"
                 "  --no-length          the host sends the package in chunks without Content-Length\n"
                 "  --over-cap           the host sends 1 MiB more than the size limit, without a length;\n"
                 "                       the limit is set to the package size\n"
                 "  --verify-vs-minisign no installation: the stored package's verification timed next to\n"
                 "                       `minisign -V` on the same file\n");
    std::exit(status);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Without a following argument the flag falls through to usage(2); strtoull gives 0 for
        // text that is not a number, which the check after the loop rejects.
        if (arg == "--mib" && i + 1 < argc) {
            options.mib = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--legacy-signature") {
            options.algorithm = testing::Algorithm::pure;
        } else if (arg == "--no-length") {
            options.announce_length = false;
        } else if (arg == "--over-cap") {
            options.over_cap = true;
            // The excess is sent without a length, as the usage text says, so the limit must catch
            // it during the transfer.
            options.announce_length = false;
        } else if (arg == "--verify-vs-minisign") {
            options.verify_only = true;
        } else if (arg == "--help") {
            usage(0);
        } else {
            usage(2);
        }
    }
    if (options.mib == 0) usage(2);
    return options;
}

std::uint64_t package_limit(const Options& options) {
    // With --over-cap the limit is the package's own size, one MiB below what the host sends, e.g.
    // --mib 16 gives a limit of 16777216 against 17825792 bytes sent; otherwise the transport's
    // default limit applies.
    return options.over_cap ? options.mib << 20 : UpdateTransportLimits{}.package_max_bytes;
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
std::uint64_t status_kib(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon check keeps a field from matching a longer name that begins with it; strtoull
        // skips the spaces after the colon and stops at the unit. Returns 0 when the field is
        // absent.
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':') {
            return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

double mib(std::uint64_t kib) {
    return static_cast<double>(kib) / 1024.0;
}

// Starts nothing: the package stays where the installation staged it.
class AcceptingStarter : public platform::InstallerStarter {
  public:
    // Ignores its arguments and reports success, so install_update completes without starting any
    // program.
    Result<Ok, std::string> start(platform::InstallerProgram, const std::string&,
                                  const std::string&) override {
        return Ok{};
    }
};

template <class T>
T run(runtime::Runtime& runtime, asio::awaitable<T> task) {
    std::optional<T> result;
    auto keep = [](asio::awaitable<T> inner, std::optional<T>* out) -> asio::awaitable<void> {
        out->emplace(co_await std::move(inner));
    };
    asio::co_spawn(runtime.executor(), keep(std::move(task), &result), asio::use_future).get();
    return std::move(*result);
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    // This mode returns before the update host is forked, so no child process is made.
    if (options.verify_only) return bench::time_verification(options.mib, options.algorithm);
    // Forked before any thread of ours exists.
    testing::ForkedUpdateHost host({{
        .name = "bench",
        .size = (options.mib << 20) + (options.over_cap ? 1u << 20 : 0),
        .algorithm = options.algorithm,
        .announce_length = options.announce_length,
    }});
    if (!host.ok()) {
        std::fprintf(stderr, "update host: %s\n", host.error().c_str());
        return 1;
    }

    UpdateTransportLimits limits;
    // Passed into the transport's settings, so the cap applies to the download itself.
    limits.package_max_bytes = package_limit(options);
    auto created = UpdateTransport::create(host.transport_settings(limits));
    if (!created) {
        std::fprintf(stderr, "update transport: %s\n", created.error().c_str());
        return 1;
    }
    const auto transport = std::move(created).value();
    // Captures transport by reference, so transport must outlive both the check and the
    // installation.
    const UpdateTransportSource source = [&transport] { return transport.get(); };
    runtime::Runtime runtime{{.workers = 2, .blocking_threads = 2}};
    // Filled by check_update and consumed by install_update; an empty peek() means no release was
    // offered.
    const auto pending = std::make_shared<PendingUpdate>();

    UpdateCheckRequest request{.configured = true, .config = host.config("bench"), .launch_arguments = {}};
    const auto checked = run(runtime, check_update(std::move(request), source, pending));
    if (!checked || !pending->peek()) {
        std::fprintf(stderr, "the update check found no release\n");
        return 1;
    }

    const auto temp_root =
        std::filesystem::temp_directory_path() / ("velka-bench-update-" + std::to_string(getpid()));
    std::filesystem::create_directories(temp_root);
    // Read before the sampler starts, so the baseline includes the update check's memory but not
    // the installation's.
    const auto before_kib = status_kib("VmRSS");
    bench::ResidentSampler sampler;
    const auto start = std::chrono::steady_clock::now();
    InstallerHandOver hand_over{
        .starter = std::make_shared<AcceptingStarter>(),
        .before_exit = []() -> asio::awaitable<void> { co_return; },
        .exit_process = [] {},
        .temp_root = temp_root,
    };
    const auto installed =
        run(runtime, install_update(pending, source, std::move(hand_over), runtime.blocking_pool()));
    // Elapsed time is taken before the sampler stops, so its final read is not timed.
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sampler.stop();
    // VmHWM is the process's peak over its whole life, so it also covers the update check; the
    // before figure shows where the installation started from.
    const auto peak_kib = status_kib("VmHWM");
    std::filesystem::remove_all(temp_root);
    runtime.stop();

    std::printf(
        "%llu MiB package, %s signature, %s%s: %s in %.2f s; peak RSS %.1f MiB, "
        "%.1f MiB above the %.1f MiB before the installation\n"
        "  sampled every 2 ms: anonymous memory at most %.1f MiB, mapped file pages at most %.1f MiB\n",
        static_cast<unsigned long long>(options.mib),
        options.algorithm == testing::Algorithm::prehashed ? "prehashed (ED)" : "legacy (Ed)",
        options.announce_length ? "with Content-Length" : "chunked without a length",
        options.over_cap ? " and 1 MiB over the size limit" : "", installed.ok() ? "installed" : "refused",
        seconds, mib(peak_kib), mib(peak_kib - before_kib), mib(before_kib),
        mib(sampler.peak_anonymous_kib()), mib(sampler.peak_file_kib()));
    // With --over-cap the outcome is inverted: the run passes only when the oversized download was
    // refused.
    return (options.over_cap ? !installed.ok() : installed.ok()) ? 0 : 1;
}
