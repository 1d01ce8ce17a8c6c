#include "update/update_install.hpp"

#include "runtime/runtime.hpp"
#include "update/installer_command.hpp"
#include "update/installer_folder.hpp"
#include "update/installer_kind.hpp"
#include "update/package_file.hpp"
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

// The downloaded package's folder, removed unless the installer was started from it. Failures on the
// way remove it on the blocking pool; the destructor is the last resort when the task ends otherwise.
class PackageFolder {
  public:
    explicit PackageFolder(std::unique_ptr<PackageFile> file) : file_(std::move(file)) {}
    ~PackageFolder() {
        if (file_ && !kept_) remove_staged_package(file_->staged());
    }
    PackageFolder(const PackageFolder&) = delete;
    PackageFolder& operator=(const PackageFolder&) = delete;

    PackageFile& file() { return *file_; }
    void keep() { kept_ = true; }
    asio::awaitable<void> remove(asio::thread_pool& blocking) {
        auto staged = file_->staged();
        file_.reset();  // closes the file before its folder goes
        auto work = [staged] { remove_staged_package(staged); };
        co_await runtime::run_blocking(blocking, std::move(work));
    }

  private:
    std::unique_ptr<PackageFile> file_;
    bool kept_ = false;
};

std::string path_text(const std::filesystem::path& path) {
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

asio::awaitable<bool> write_piece(PackageFile& file, asio::thread_pool& blocking, std::string piece) {
    auto write = [&file, &piece] { return file.append(piece).ok(); };
    co_return co_await runtime::run_blocking(blocking, std::move(write));
}

// Verification comes before anything else looks at the package: the bytes on disk are only ever named
// as an installer, let alone started, once their signature holds. A prehashed signature's digest was
// taken as they were written; a legacy signature, which covers the bytes themselves, reads them from a
// mapping of the file.
std::optional<InstallerKind> prepare_installer(PackageFile& file, const AvailableUpdate& release) {
    if (!file.finish()) return std::nullopt;
    const StoredPackage package{
        .digest = file.digest(),
        .map_bytes = [&file] { return file.map_bytes(); },
    };
    const auto verified = verify_package(package, release.signature, release.install.pubkey, release.version,
                                         release.install.require_signed_version);
    if (!verified) return std::nullopt;
    // Neither an executable nor a Windows Installer package: nothing could start it.
    const auto kind = detect_installer_kind(file.first_bytes());
    if (!kind) return std::nullopt;
    if (!file.rename(std::string(kInstallerFileStem) + std::string(installer_extension(*kind))))
        return std::nullopt;
    return kind;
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

    // The package goes to disk as it arrives, so that memory holds one piece of it at a time; its digest
    // is taken only for a signature that covers the digest.
    const bool take_digest = signature_covers_digest(release->signature);
    auto create = [&hand_over, take_digest]() -> std::unique_ptr<PackageFile> {
        auto created = PackageFile::create(
            hand_over.temp_root.empty() ? user_temp_folder() : hand_over.temp_root, take_digest);
        return created ? std::move(created).value() : nullptr;
    };
    auto created = co_await runtime::run_blocking(blocking, std::move(create));
    if (!created) co_return fail(errors::update_failed());
    PackageFolder folder(std::move(created));

    auto& file = folder.file();
    const PackageSink sink = [&file, &blocking](std::string piece) {
        return write_piece(file, blocking, std::move(piece));
    };
    const auto downloaded = co_await transport->download_package(release->download_url.href(), sink);
    std::optional<InstallerKind> kind;
    if (downloaded) {
        auto prepare = [&file, &release] { return prepare_installer(file, *release); };
        kind = co_await runtime::run_blocking(blocking, std::move(prepare));
    }
    if (!kind) {
        co_await folder.remove(blocking);
        co_return fail(errors::update_failed());
    }

    if (hand_over.before_exit) co_await hand_over.before_exit();
    const auto program = *kind == InstallerKind::executable ? platform::InstallerProgram::package
                                                            : platform::InstallerProgram::msiexec;
    const auto package_path = path_text(file.staged().file);
    const auto parameters = installer_parameters(*kind, package_path, release->install);
    const auto starter = hand_over.starter;
    auto start = [&starter, &package_path, &parameters, program] {
        if (!starter) return false;
        return starter->start(program, package_path, parameters).ok();
    };
    const auto started = co_await runtime::run_blocking(blocking, std::move(start));
    if (!started) {
        co_await folder.remove(blocking);
        co_return fail(errors::update_failed());
    }
    // The installer owns the folder now, and the release is on its way.
    folder.keep();
    release.consumed();
    if (hand_over.exit_process) hand_over.exit_process();
    co_return Ok{};
}

void end_process_for_installer() {
    std::_Exit(0);
}

}  // namespace velka::update
