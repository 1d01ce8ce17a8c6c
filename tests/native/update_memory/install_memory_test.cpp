// What the update installation holds in memory while it downloads, verifies and stages a package: about
// one piece of it, whatever the signature: a legacy one, which covers the bytes themselves, is checked
// over a mapping of the stored file. Every operator new of this test process is counted; the update host
// runs in a process of its own, so its copies of the packages do not count.

#include "forked_update_host.hpp"

#include "runtime/runtime.hpp"
#include "update/update_check.hpp"
#include "update/update_install.hpp"

#include <gtest/gtest.h>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <random>

namespace {

std::atomic<std::int64_t> live_bytes{0};
std::atomic<std::int64_t> peak_bytes{0};

void count(std::int64_t bytes) {
    const std::int64_t live = live_bytes.fetch_add(bytes) + bytes;
    std::int64_t peak = peak_bytes.load();
    while (live > peak && !peak_bytes.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

// Every allocation through operator new (and so new[], nothrow new and the standard containers) is
// counted in live_bytes, and the highest count since the last reset in peak_bytes. The blocks are plain
// malloc blocks, sized by malloc_usable_size: asio's recycling allocator may hand a block from one to
// the other (see the platform notes), and free() must accept ours.
void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    count(static_cast<std::int64_t>(malloc_usable_size(block)));
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    count(-static_cast<std::int64_t>(malloc_usable_size(block)));
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace velka::update {
namespace {

using testing::Algorithm;
using testing::ForkedUpdateHost;
using testing::HostedPackage;

constexpr std::uint64_t kMiB = 1024 * 1024;
// Not a power of two, so that a buffer grown by doubling cannot happen to fit it exactly.
constexpr std::uint64_t kPackageSize = 6 * kMiB + 12345;
constexpr std::uint64_t kSizeLimit = 4 * kMiB;
// What the installation may hold beyond the package (or beyond nothing): pieces on their way, the
// runtime's frames, the manifest.
constexpr std::uint64_t kAllowance = 3 * kMiB;

ForkedUpdateHost& host() {
    // Forked on first use, which comes before the first test makes any thread.
    static ForkedUpdateHost forked({
        {.name = "prehashed", .size = kPackageSize},
        {.name = "prehashed-unannounced", .size = kPackageSize, .announce_length = false},
        {.name = "legacy", .size = kPackageSize, .algorithm = Algorithm::pure},
        {.name = "over-limit", .size = kSizeLimit + kMiB, .announce_length = false},
    });
    return forked;
}

// Starts nothing and reads nothing: the staged package stays where it is.
class AcceptingStarter : public platform::InstallerStarter {
  public:
    Result<Ok, std::string> start(platform::InstallerProgram, const std::string& package_path,
                                  const std::string&) override {
        started = package_path;
        return Ok{};
    }
    std::string started;
};

class TempRoot {
  public:
    TempRoot() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("velka-memory-test-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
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

struct Installation {
    bool installed = false;
    std::uint64_t peak_above_start = 0;
    std::uint64_t staged_size = 0;
};

Installation install(const std::string& name, UpdateTransportLimits limits = {}) {
    auto& forked = host();
    EXPECT_TRUE(forked.ok()) << forked.error();
    auto created = UpdateTransport::create(forked.transport_settings(limits));
    EXPECT_TRUE(created.ok());
    if (!created) return {};
    const auto transport = std::move(created).value();
    const UpdateTransportSource source = [&transport] { return transport.get(); };
    runtime::Runtime runtime{{.workers = 2, .blocking_threads = 2}};
    const auto pending = std::make_shared<PendingUpdate>();
    UpdateCheckRequest request{.configured = true, .config = forked.config(name), .launch_arguments = {}};
    EXPECT_TRUE(run(runtime, check_update(std::move(request), source, pending)).ok());
    EXPECT_TRUE(pending->peek().has_value());

    TempRoot temp;
    const auto starter = std::make_shared<AcceptingStarter>();
    InstallerHandOver hand_over{.starter = starter,
                                .before_exit = []() -> asio::awaitable<void> { co_return; },
                                .exit_process = [] {},
                                .temp_root = temp.path()};
    const std::int64_t start = live_bytes.load();
    peak_bytes.store(start);
    const auto result =
        run(runtime, install_update(pending, source, std::move(hand_over), runtime.blocking_pool()));
    Installation installation{.installed = result.ok(),
                              .peak_above_start = static_cast<std::uint64_t>(peak_bytes.load() - start)};
    std::error_code error;
    if (!starter->started.empty())
        installation.staged_size = std::filesystem::file_size(starter->started, error);
    runtime.stop();
    return installation;
}

TEST(InstallMemory, APackageIsNeverHeldWhole) {
    for (const std::string name : {"prehashed", "prehashed-unannounced", "legacy"}) {
        SCOPED_TRACE(name);
        const auto installation = install(name);
        ASSERT_TRUE(installation.installed);
        EXPECT_EQ(installation.staged_size, kPackageSize);
        EXPECT_LT(installation.peak_above_start, kAllowance);
    }
}

TEST(InstallMemory, AHostSendingMoreThanTheLimitWithoutALengthIsRefusedWithoutHoldingIt) {
    UpdateTransportLimits limits;
    limits.package_max_bytes = kSizeLimit;
    const auto installation = install("over-limit", limits);
    EXPECT_FALSE(installation.installed);
    EXPECT_LT(installation.peak_above_start, kAllowance);
}

}  // namespace
}  // namespace velka::update
