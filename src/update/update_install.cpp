#include "update/update_install.hpp"

#include "runtime/runtime.hpp"
#include "update/installer_command.hpp"
#include "update/installer_folder.hpp"
#include "update/installer_kind.hpp"
#include "update/verify_package.hpp"

#include <cstdlib>
#include <optional>
#include <string>

namespace velka::update {

namespace {

// Holds the taken release and returns it to PendingUpdate unless the installation got as far as
// starting the installer, whatever ends the task (a failure or an exception).
class TakenRelease {
  public:
    TakenRelease(std::shared_ptr<PendingUpdate> pending, AvailableUpdate release)
        : pending_(std::move(pending)), release_(std::move(release)) {}
    ~TakenRelease() {
        if (release_) pending_->put_back(std::move(*release_));
    }
    TakenRelease(const TakenRelease&) = delete;
    TakenRelease& operator=(const TakenRelease&) = delete;

    const AvailableUpdate& operator*() const { return *release_; }
    const AvailableUpdate* operator->() const { return &*release_; }
    void consumed() { release_.reset(); }

  private:
    std::shared_ptr<PendingUpdate> pending_;
    std::optional<AvailableUpdate> release_;
};

struct PreparedInstaller {
    InstallerKind kind;
    StagedPackage staged;
};

std::string path_text(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

// Verification comes first and runs on the bytes in memory: nothing unverified ever reaches the disk.
std::optional<PreparedInstaller> prepare_installer(const std::string& package, const AvailableUpdate& release,
                                                   const std::filesystem::path& temp_root) {
    const auto bytes = as_bytes(package);
    const auto verified = verify_package(bytes, release.signature, release.install.pubkey, release.version,
                                         release.install.require_signed_version);
    if (!verified) return std::nullopt;
    // Neither an executable nor a Windows Installer package: nothing could start it.
    const auto kind = detect_installer_kind(bytes);
    if (!kind) return std::nullopt;
    const std::string file_name = std::string(kInstallerFileStem) + std::string(installer_extension(*kind));
    auto staged = stage_package(temp_root.empty() ? user_temp_folder() : temp_root, file_name, bytes);
    if (!staged) return std::nullopt;
    return PreparedInstaller{*kind, std::move(staged).value()};
}

}  // namespace

asio::awaitable<Result<Ok, CommandError>> install_update(std::shared_ptr<PendingUpdate> pending,
                                                         UpdateTransportSource transport_source,
                                                         InstallerHandOver hand_over,
                                                         asio::thread_pool& blocking) {
    auto taken = pending->take();
    if (!taken) co_return fail(errors::no_update());
    TakenRelease release(pending, std::move(*taken));
    UpdateTransport* transport = transport_source ? transport_source() : nullptr;
    if (transport == nullptr) co_return fail(errors::update_failed());

    auto package = co_await transport->download_package(release->download_url.href());
    if (!package) co_return fail(errors::update_failed());

    // Named work items: GCC 12 may destroy temporaries inside a co_await expression twice.
    auto prepare = [&package, &release, &hand_over] {
        return prepare_installer(*package, *release, hand_over.temp_root);
    };
    auto prepared = co_await runtime::run_blocking(blocking, std::move(prepare));
    // The package is on disk now; the copy in memory is not needed any more.
    std::string().swap(package.value());
    if (!prepared) co_return fail(errors::update_failed());
    const auto& installer = *prepared;

    if (hand_over.before_exit) co_await hand_over.before_exit();
    const auto program = installer.kind == InstallerKind::executable ? platform::InstallerProgram::package
                                                                     : platform::InstallerProgram::msiexec;
    const auto package_path = path_text(installer.staged.file);
    const auto parameters = installer_parameters(installer.kind, package_path, release->install);
    const auto starter = hand_over.starter;
    auto start = [&starter, &package_path, &parameters, program] {
        if (!starter) return false;
        return starter->start(program, package_path, parameters).ok();
    };
    const auto started = co_await runtime::run_blocking(blocking, std::move(start));
    if (!started) {
        remove_staged_package(installer.staged);
        co_return fail(errors::update_failed());
    }
    // The installer owns the folder now, and the release is on its way.
    release.consumed();
    if (hand_over.exit_process) hand_over.exit_process();
    co_return Ok{};
}

void end_process_for_installer() {
    std::_Exit(0);
}

}  // namespace velka::update
