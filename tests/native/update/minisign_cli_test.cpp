// Cross-check with Debian's minisign: packages signed by the real tool, in both of its signature formats,
// must verify, so that our reading of the format is not only consistent with our own test signer.

#include "update/verify_package.hpp"

#include "signing_fixture.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace velka::update {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Tries each PATH entry in order and returns the first candidate this process may execute; an
// unset PATH falls back to "/usr/bin:/bin". An empty entry yields a bare relative name. So
// "/a::/b" tries /a/minisign, then minisign in the working folder, then /b/minisign, while a
// trailing colon adds no final attempt.
std::optional<fs::path> find_on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const auto colon = dirs.find(':');
        const fs::path candidate = fs::path(dirs.substr(0, colon)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        // The last entry has no colon. Without this break, npos + 1 wraps to zero, remove_prefix
        // removes nothing, and the loop never ends.
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// Runs the program with its output discarded; the exit status, or -1 when it could not run.
int run(const fs::path& program, const std::vector<std::string>& arguments) {
    // posix_spawn takes non-const character pointers, so argv points into name and into the local
    // copies. Those strings must stay alive and unchanged until the spawn returns.
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (auto& argument : copies) argv.push_back(argument.data());
    // posix_spawn requires the argument vector to end with a null pointer.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With standard input on /dev/null, a prompt reads end of file instead of waiting on the
    // terminal. The tool's output also stays out of the test log.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the program must be a full path, as find_on_path
    // returns. It reports failure as an error number, not as -1.
    const int spawned = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
    // The file actions are needed only during the spawn call, and they are released whether it
    // succeeded or failed.
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    // A child ended by a signal also yields -1, so a crash never passes for an exit status.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A private folder for the key pair, removed with everything in it when the test ends.
class TempFolder {
  public:
    // mkdtemp replaces the Xs in place and creates the folder. On failure path_ stays empty, which
    // SetUp asserts against.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "velka-minisign-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    // Nothing is removed when the folder was never made, and errors are ignored so the destructor
    // never throws.
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    // Copying is deleted, so exactly one object removes the folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

class MinisignCli : public ::testing::Test {
  protected:
    // The steps run in order: skip when the tool is absent, require the folder, and make a key
    // pair with -W so that signing asks for no password. Only then is the package written, at the
    // path the other helpers use.
    void SetUp() override {
        minisign_ = find_on_path("minisign");
        if (!minisign_) GTEST_SKIP() << "the minisign program is not installed (apt-get install minisign)";
        ASSERT_FALSE(folder_.path().empty());
        ASSERT_EQ(run(*minisign_, {"-G", "-W", "-p", pub().string(), "-s", sec().string()}), 0);
        // The sv literal keeps the embedded zero byte, where a plain character pointer would end
        // the text.
        std::ofstream(package_path(), std::ios::binary) << "MZ\x90\x00\x03 velka setup\n"sv;
    }

    // Signs the package as the release process does; `legacy` makes an "Ed" signature instead of "ED".
    std::string sign(bool legacy, const std::string& trusted_comment) {
        // Each format writes its own file, so both signatures can be made within one test.
        const fs::path signature = folder_.path() / (legacy ? "legacy.minisig" : "prehashed.minisig");
        std::vector<std::string> arguments = {
            "-S", "-s",           sec().string(), "-m", package_path().string(), "-x", signature.string(),
            "-t", trusted_comment};
        // "-l" goes right after "-S", which asks minisign for the legacy format.
        if (legacy) arguments.insert(arguments.begin() + 1, "-l");
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions that
        // return void.
        EXPECT_EQ(run(*minisign_, arguments), 0);
        return testing::encode_base64(read_file(signature));
    }

    // The package is read afresh on each call, so a change written after signing is what gets
    // verified. The final true takes the place of require_signed_version in the other tests.
    Result<Ok, VerifyFailure> verify(const std::string& signature_text, const std::string& announced) {
        const auto package = read_file(package_path());
        return verify_package(as_bytes(package), signature_text, public_key_text(), announced, true);
    }

    std::string public_key_text() { return testing::encode_base64(read_file(pub())); }

    fs::path pub() const { return folder_.path() / "release.pub"; }
    fs::path sec() const { return folder_.path() / "release.key"; }
    fs::path package_path() const { return folder_.path() / "velka-setup.exe"; }

    std::optional<fs::path> minisign_;
    TempFolder folder_;
};

TEST_F(MinisignCli, PublicKeyTextHasTheLengthTheBuildCarries) {
    EXPECT_EQ(public_key_text().size(), 152u);
}

TEST_F(MinisignCli, BothSignatureFormatsVerifyForTheSignedReleaseOnly) {
    // The fields are tab-separated as in a release comment; the version field is the one compared
    // with the announced version.
    const std::string comment = "timestamp:1768471200\tfile:velka-setup.exe\tversion:0.1.4";
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy Ed" : "prehashed ED");
        const auto signature = sign(legacy, comment);
        EXPECT_TRUE(verify(signature, "0.1.4").ok());
        const auto other_release = verify(signature, "0.1.5");
        // ASSERT comes first, because error() is only read once the result is known to have
        // failed.
        ASSERT_FALSE(other_release.ok());
        EXPECT_EQ(other_release.error(), VerifyFailure::signed_version_mismatch);
    }
}

TEST_F(MinisignCli, ChangedPackageFails) {
    const auto signature = sign(false, "version:0.1.4");
    // Appends one byte after signing; the fresh read in verify sees the longer package.
    std::ofstream(package_path(), std::ios::binary | std::ios::app) << "x";
    const auto result = verify(signature, "0.1.4");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), VerifyFailure::bad_signature);
}

}  // namespace
}  // namespace velka::update
