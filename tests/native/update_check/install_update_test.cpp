/*
 * Tests install_update, which takes the release that check_update left pending and downloads its
 * package. It checks the signature and the version the package was signed for. It then writes the
 * package into a fresh subfolder of the hand-over's temp root and gives it to an InstallerStarter.
 * After that, the before_exit and exit_process callbacks run. Each test first runs a real check
 * through find_release, so the pending slot holds 0.1.4 signed with the fixture host's key. The
 * recording starter captures program, parameters, path and content instead of launching anything.
 * Failures are expected to return update_failed, write nothing that survives, and leave the
 * release pending for a retry.
 */
#include "update_host_fixture.hpp"

#include "platform/fake/recording_installer_starter.hpp"
#include "platform/linux/installer_starter_linux.hpp"
#include "update/update_check.hpp"
#include "update/update_install.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace velka::update {
namespace {

using platform::InstallerProgram;
using platform::RecordingInstallerStarter;
using test::Reply;
using testing::UpdateHostFixture;

const std::string kArtifactPath = "/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe";
const std::string kExecutable = std::string("MZ\x90\x00", 4) + "an installer";
// Content that a test below shows is routed to msiexec under a .msi name; the length is given
// explicitly for the same reason as kExecutable.
const std::string kWindowsInstaller = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "a package";

// A folder of the test's own standing in for the user's temporary folder.
class TempRoot {
  public:
    // Each fixture gets its own folder with a random_device number in its name, so emptiness
    // checks see only this test's files.
    TempRoot() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() / ("velka-install-test-" + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    // Errors are swallowed through error_code so the destructor cannot throw. This also deletes
    // installer files that a successful install leaves behind.
    ~TempRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    // Used to prove that a refused package was never written, or was removed again.
    bool empty() const { return std::filesystem::is_empty(path_); }

  private:
    std::filesystem::path path_;
};

class InstallUpdate : public ::testing::Test {
  protected:
    explicit InstallUpdate(UpdateTransportLimits limits = {}) : host_(limits) {}

    // Publishes `package` (signed for `signed_version`) as release 0.1.4 and checks, so that it is pending.
    void find_release(const std::string& package, std::string_view signed_version = "0.1.4") {
        // The package is registered before the check, so the install that follows can download it.
        // It is served as application/octet-stream.
        host_.server().reply(kArtifactPath,
                             Reply::text(200, package).header("Content-Type", "application/octet-stream"));
        // The signature ties the package to a version, so signing for 0.1.5 while the manifest
        // announces 0.1.4 produces a release that install must refuse.
        publish(host_.sign(package, signed_version));
        // arguments_ become the launch arguments stored in the pending install, so a test that
        // changes them must do so before calling find_release.
        UpdateCheckRequest request{
            .configured = true, .config = host_.config(), .launch_arguments = arguments_};
        ASSERT_TRUE(
            host_.run(check_update(std::move(request), host_.transport_source(), host_.pending())).ok());
        // An ASSERT in a void helper only returns from the helper, so a failure here does not stop
        // the calling test by itself.
        ASSERT_TRUE(host_.pending()->peek().has_value());
    }

    // The manifest always announces 0.1.4 at the artifact path; only the signature varies.
    void publish(const std::string& signature) {
        host_.server().reply(
            std::string(testing::kManifestPath),
            Reply::json(
                200, UpdateHostFixture::manifest("0.1.4", UpdateHostFixture::url(kArtifactPath), signature)));
    }

    // The before_exit coroutine and exit_process only append to events_, so tests see whether and
    // in which order they ran without ending the test process. The host runtime's blocking pool is
    // passed on to install_update.
    Result<Ok, CommandError> install(std::shared_ptr<platform::InstallerStarter> starter) {
        InstallerHandOver hand_over{
            .starter = std::move(starter),
            .before_exit = [this]() -> asio::awaitable<void> {
                events_.push_back("before_exit");
                co_return;
            },
            .exit_process = [this] { events_.push_back("exit"); },
            .temp_root = temp_.path(),
        };
        return host_.run(install_update(host_.pending(), host_.transport_source(), std::move(hand_over),
                                        host_.runtime().blocking_pool()));
    }

    // Counts downloads of the artifact path over the whole test, failed ones included.
    std::size_t package_requests() {
        std::size_t count = 0;
        for (const auto& request : host_.server().requests())
            count += request.target == kArtifactPath ? 1 : 0;
        return count;
    }

    UpdateHostFixture host_;
    TempRoot temp_;
    // "a b" contains a space, which the parameter test expects to come out quoted.
    std::vector<std::string> arguments_ = {"--foo", "bar", "a b"};
    std::vector<std::string> events_;
};

TEST_F(InstallUpdate, AVerifiedExecutableIsStartedFromAFreshFolderAndTheLauncherEnds) {
    find_release(kExecutable);
    auto starter = std::make_shared<RecordingInstallerStarter>();
    ASSERT_TRUE(install(starter).ok());

    const auto starts = starter->starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, InstallerProgram::package);
    // The launch arguments follow /ARGS in order, and only "a b" is quoted because of its space.
    EXPECT_EQ(starts[0].parameters, R"(/P /UPDATE /R /ARGS --foo bar "a b")");
    EXPECT_EQ(starts[0].package_content, kExecutable);
    const std::filesystem::path written(starts[0].package_path);
    EXPECT_EQ(written.filename(), "kelu-velka-launcher-installer.exe");
    // The installer sits two levels below the temp root, in a per-update subfolder rather than
    // directly in the root.
    EXPECT_EQ(written.parent_path().parent_path(), temp_.path());
    EXPECT_TRUE(written.parent_path().filename().string().starts_with("kelu-velka-update-"));
    // The installer owns the folder now.
    EXPECT_TRUE(std::filesystem::exists(written));
    // before_exit runs first and exit_process last, only after the starter succeeded.
    EXPECT_EQ(events_, (std::vector<std::string>{"before_exit", "exit"}));
    // A successful install takes the release out of the slot.
    EXPECT_FALSE(host_.pending()->peek().has_value());

    // The last request is the package download, made with an octet-stream accept header and the
    // updater user agent.
    const auto requests = host_.server().requests();
    ASSERT_EQ(requests.back().target, kArtifactPath);
    EXPECT_EQ(requests.back().header("accept"), "application/octet-stream");
    EXPECT_EQ(requests.back().header("user-agent"), updater_user_agent());
}

// With no launch arguments, LAUNCHAPPARGS is an empty quoted string, and the package path after /i
// is wrapped in quotes.
TEST_F(InstallUpdate, AWindowsInstallerPackageGoesToMsiexecWithItsPathQuoted) {
    arguments_ = {};
    find_release(kWindowsInstaller);
    auto starter = std::make_shared<RecordingInstallerStarter>();
    ASSERT_TRUE(install(starter).ok());
    const auto starts = starter->starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, InstallerProgram::msiexec);
    EXPECT_TRUE(starts[0].package_path.ends_with("kelu-velka-launcher-installer.msi"));
    EXPECT_EQ(starts[0].parameters, "/i \"" + starts[0].package_path +
                                        "\" /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
    EXPECT_EQ(starts[0].package_content, kWindowsInstaller);
}

// An empty slot answers no_update without touching the network.
TEST_F(InstallUpdate, NothingPendingIsNoUpdate) {
    auto starter = std::make_shared<RecordingInstallerStarter>();
    const auto result = install(starter);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errors::no_update());
    EXPECT_TRUE(host_.server().requests().empty());
}

// A 404 on the package returns update_failed, puts 0.1.4 back, and runs neither the starter nor
// the callbacks. Once the host serves the package, the same starter succeeds on the second call,
// giving two package downloads in all.
TEST_F(InstallUpdate, AFailedDownloadPutsTheReleaseBackAndASecondCallRetriesIt) {
    find_release(kExecutable);
    host_.server().reply(kArtifactPath, Reply::text(404, "gone"));
    auto starter = std::make_shared<RecordingInstallerStarter>();
    const auto failed = install(starter);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), errors::update_failed());
    ASSERT_TRUE(host_.pending()->peek().has_value());
    EXPECT_EQ(host_.pending()->peek()->version, "0.1.4");
    EXPECT_TRUE(starter->starts().empty());
    EXPECT_TRUE(events_.empty());

    host_.server().reply(kArtifactPath, Reply::text(200, kExecutable));
    EXPECT_TRUE(install(starter).ok());
    EXPECT_EQ(package_requests(), 2u);
    EXPECT_EQ(starter->starts().size(), 1u);
}

// Covers a wrong signed version, bytes changed after signing, content of neither recognized kind,
// and an empty package. Each case reseeds the slot through find_release, and each must leave the
// temp root empty.
TEST_F(InstallUpdate, APackageThatFailsItsChecksIsNeverWritten) {
    struct Case {
        std::string label;
        std::string package;
        std::string signed_version;
        std::string served;  // what the host sends instead of the signed package, when not empty
    };
    const std::vector<Case> cases = {
        {"signed for another release", kExecutable, "0.1.5", ""},
        {"altered after signing", kExecutable, "0.1.4", kExecutable + "!"},
        {"neither kind", "#!/bin/sh\necho hi\n", "0.1.4", ""},
        {"empty", "", "0.1.4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        find_release(c.package, c.signed_version);
        // Swapped in after the check, so the pending signature no longer matches what is
        // downloaded.
        if (!c.served.empty()) host_.server().reply(kArtifactPath, Reply::text(200, c.served));
        auto starter = std::make_shared<RecordingInstallerStarter>();
        const auto result = install(starter);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), errors::update_failed());
        EXPECT_TRUE(temp_.empty());
        EXPECT_TRUE(starter->starts().empty());
        EXPECT_TRUE(host_.pending()->peek().has_value());
    }
}

// Builds the signature with the test helpers for the right version and bytes but from another key
// pair, so only the key differs. The check still succeeds; the refusal comes during install,
// before anything is written.
TEST_F(InstallUpdate, ASignatureByAnotherKeyIsRefusedBeforeAnythingIsWritten) {
    const auto other = testing::make_key_pair({9, 9, 9, 9, 9, 9, 9, 9});
    host_.server().reply(kArtifactPath, Reply::text(200, kExecutable));
    publish(testing::encode_file(testing::signature_lines(other, as_bytes(kExecutable),
                                                          testing::Algorithm::prehashed, "version:0.1.4")));
    UpdateCheckRequest request{.configured = true, .config = host_.config(), .launch_arguments = {}};
    ASSERT_TRUE(host_.run(check_update(std::move(request), host_.transport_source(), host_.pending())).ok());

    auto starter = std::make_shared<RecordingInstallerStarter>();
    const auto result = install(starter);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errors::update_failed());
    EXPECT_TRUE(temp_.empty());
    EXPECT_TRUE(starter->starts().empty());
}

TEST_F(InstallUpdate, WhereNoInstallerCanStartTheVerifiedPackageIsRemovedAgain) {
    find_release(kExecutable);
    // The Linux starter refuses every start; a recording one that fails stands for ShellExecuteW refusing.
    const std::vector<std::shared_ptr<platform::InstallerStarter>> starters = {
        std::make_shared<platform::RefusingInstallerStarter>(),
        std::make_shared<RecordingInstallerStarter>("ShellExecuteW: 2"),
        nullptr,
    };
    // For each starter, the package is written and then removed again. before_exit runs but exit
    // does not, and the release stays pending, so the same release serves every iteration.
    for (const auto& starter : starters) {
        events_.clear();
        const auto result = install(starter);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), errors::update_failed());
        EXPECT_TRUE(temp_.empty());
        // The clean-up before exit has run, yet the launcher keeps running.
        EXPECT_EQ(events_, std::vector<std::string>{"before_exit"});
        EXPECT_TRUE(host_.pending()->peek().has_value());
    }
}

// Caps the package at 1024 bytes and ends a download that stays below 1000 bytes a second for a
// full second.
class BoundedInstallUpdate : public InstallUpdate {
  protected:
    BoundedInstallUpdate() : InstallUpdate(limits()) {}
    static UpdateTransportLimits limits() {
        UpdateTransportLimits limits;
        limits.package_max_bytes = 1024;
        limits.low_speed_bytes_per_second = 1000;
        limits.low_speed_period = std::chrono::seconds(1);
        return limits;
    }
};

TEST_F(BoundedInstallUpdate, ADownloadThatCrawlsBelowTheLowSpeedLimitEnds) {
    // Signed and within the size limit, so only its pace (100 bytes a second, six seconds in all) can
    // fail it.
    const std::string package = "MZ" + std::string(598, 'x');
    find_release(package);
    // Ten bytes every 100 ms keeps the pace under the 1000-byte floor for the whole one-second
    // period, so the transfer is cut long before it completes.
    host_.server().reply(kArtifactPath,
                         Reply::text(200, package).trickle(10, std::chrono::milliseconds(100)));
    auto starter = std::make_shared<RecordingInstallerStarter>();
    const auto result = install(starter);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errors::update_failed());
    EXPECT_TRUE(starter->starts().empty());
    EXPECT_TRUE(host_.pending()->peek().has_value());
}

// The 2002-byte package exceeds the 1024-byte cap in both cases. Without an announced length, the
// cap is passed on the third 500-byte chunk, at 1500 bytes.
TEST_F(BoundedInstallUpdate, APackageOverTheSizeLimitIsRefused) {
    const std::string large = "MZ" + std::string(2000, 'x');
    struct Case {
        std::string label;
        Reply reply;
    };
    const std::vector<Case> cases = {
        // Refused on the announced length, before the body is read.
        {"announced", Reply::text(200, "MZ").announce_length(1ull << 40).then_stall()},
        {"sent without a length", Reply::text(200, large).chunked(500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        find_release(large);
        host_.server().reply(kArtifactPath, c.reply);
        auto starter = std::make_shared<RecordingInstallerStarter>();
        const auto result = install(starter);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), errors::update_failed());
        EXPECT_TRUE(host_.pending()->peek().has_value());
    }
}

// A relative redirect within https is followed, and the first install succeeds. A redirect to
// plain http is refused, so the starter's count stays at one. The second find_release is needed
// because the successful install emptied the slot.
TEST_F(InstallUpdate, RedirectsOfTheDownloadStayOnHttps) {
    find_release(kExecutable);
    host_.server().reply(kArtifactPath, Reply::redirect(302, "/velka-launcher/artifacts/mirror.exe"));
    host_.server().reply("/velka-launcher/artifacts/mirror.exe", Reply::text(200, kExecutable));
    auto starter = std::make_shared<RecordingInstallerStarter>();
    ASSERT_TRUE(install(starter).ok());

    find_release(kExecutable);
    host_.server().reply(
        kArtifactPath,
        Reply::redirect(302, "http://updates.kelu-velka.gg/velka-launcher/artifacts/mirror.exe"));
    const auto result = install(starter);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), errors::update_failed());
    EXPECT_EQ(starter->starts().size(), 1u);
}

}  // namespace
}  // namespace velka::update
