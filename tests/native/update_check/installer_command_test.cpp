/*
 * Checks the pure rules for starting an update installer. The first test covers which installer
 * kind a package's first bytes select, and the second covers the parameter string built for each
 * kind, mode and relaunch setting. The others cover how a single argument is quoted, which mode
 * names parse, and how PendingUpdate settles between a failed installation and a newer check
 * result. Each table-driven test runs its cases through one function and tags any failure with the
 * case's label.
 */
#include "update/installer_command.hpp"
#include "update/install_settings.hpp"
#include "update/installer_kind.hpp"
#include "update/pending_update.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::update {
namespace {

// Detection looks only at the start of the buffer. The executable mark is enough by itself but its
// letter case matters, while an empty buffer or a compound signature one byte short of eight
// matches nothing.
TEST(InstallerKind, TheFirstBytesAloneDecide) {
    struct Case {
        std::string label;
        std::string bytes;
        std::optional<InstallerKind> kind;
    };
    // The length is given explicitly, so the string holds exactly these eight bytes. The cut case
    // below takes only the first seven.
    const std::string compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    const std::vector<Case> cases = {
        {"executable", "MZ\x90\x00rest", InstallerKind::executable},
        {"just the executable mark", "MZ", InstallerKind::executable},
        {"Windows Installer", compound + "rest", InstallerKind::windows_installer},
        {"lower-case mark", "mz\x90", std::nullopt},
        {"one byte", "M", std::nullopt},
        {"empty", "", std::nullopt},
        {"a cut compound-file signature", compound.substr(0, 7), std::nullopt},
        {"zip archive", "PK\x03\x04", std::nullopt},
        {"text", "#!/bin/sh\n", std::nullopt},
    };
    // The result is compared as an optional, so a nullopt case asserts that no kind was detected.
    for (const auto& c : cases) EXPECT_EQ(detect_installer_kind(as_bytes(c.bytes)), c.kind) << c.label;
}

// For the executable kind the expected strings read: a mode switch (none for basic UI), then
// /UPDATE, then /R /ARGS with the launch arguments only when relaunch is on outside basic UI, then
// the extra arguments. For the Windows Installer kind they read: /i with the quoted package path,
// the mode switch, /promptrestart, the extras, then the relaunch properties.
TEST(InstallerCommand, ParametersForEveryKindAndMode) {
    // The path contains a space, so the Windows Installer cases show that the package path is
    // always wrapped in quotes.
    const std::string path =
        R"(C:\Users\Ann Lee\AppData\Local\Temp\kelu-velka-update-a1b2c3\x-installer.msi)";
    // Only the last argument holds a space, and it comes out quoted as "a b" while the others pass
    // bare.
    const std::vector<std::string> args = {"--foo", "bar", "a b"};
    struct Case {
        std::string label;
        InstallerKind kind;
        InstallMode mode;
        std::vector<std::string> launch_arguments;
        bool relaunch;
        std::vector<std::string> extra;
        std::string parameters;
    };
    // With relaunch off, the launch argument x disappears along with /R and /ARGS, but the extra
    // /D=1 still follows /UPDATE. For the Windows Installer kind, all launch arguments join into
    // one LAUNCHAPPARGS value with each inner quote doubled, so say "hi" becomes say ""hi"".
    const std::vector<Case> cases = {
        {"this build without arguments",
         InstallerKind::executable,
         InstallMode::passive,
         {},
         true,
         {},
         "/P /UPDATE /R /ARGS"},
        {"this build with arguments",
         InstallerKind::executable,
         InstallMode::passive,
         args,
         true,
         {},
         R"(/P /UPDATE /R /ARGS --foo bar "a b")"},
        {"quiet", InstallerKind::executable, InstallMode::quiet, {"x"}, true, {}, "/S /UPDATE /R /ARGS x"},
        {"basic interface never asks for /R",
         InstallerKind::executable,
         InstallMode::basic_ui,
         {"x"},
         true,
         {},
         "/UPDATE /ARGS x"},
        {"no relaunch",
         InstallerKind::executable,
         InstallMode::passive,
         {"x"},
         false,
         {"/D=1"},
         "/P /UPDATE /D=1"},
        {"extra arguments follow",
         InstallerKind::executable,
         InstallMode::passive,
         {"x"},
         true,
         {"/NCRC"},
         "/P /UPDATE /R /ARGS x /NCRC"},
        {"package path quoted",
         InstallerKind::windows_installer,
         InstallMode::passive,
         {},
         true,
         {},
         "/i \"" + path + "\" /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\""},
        {"arguments in one quoted property",
         InstallerKind::windows_installer,
         InstallMode::quiet,
         {"--foo", "say \"hi\""},
         true,
         {"TARGETDIR=x"},
         "/i \"" + path +
             "\" /quiet /promptrestart TARGETDIR=x AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"--foo say "
             "\"\"hi\"\"\""},
        {"basic interface",
         InstallerKind::windows_installer,
         InstallMode::basic_ui,
         {},
         false,
         {},
         "/i \"" + path + "\" /qb+ /promptrestart"},
    };
    // Each case starts from a default InstallSettings, so any field not set here keeps its
    // default.
    for (const auto& c : cases) {
        InstallSettings settings;
        settings.install_mode = c.mode;
        settings.launch_arguments = c.launch_arguments;
        settings.relaunch = c.relaunch;
        settings.installer_arguments = c.extra;
        // Both kinds get the same path, but only the Windows Installer output contains it.
        EXPECT_EQ(installer_parameters(c.kind, path, settings), c.parameters) << c.label;
    }
}

TEST(InstallerCommand, ArgumentsAreQuotedSoThatTheyReadBackUnchanged) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"--key=value", "--key=value"},
        {"", R"("")"},
        {"a b", R"("a b")"},
        {"a\tb", "\"a\tb\""},
        {"/flag", R"("/flag")"},
        {R"(C:\dir\)", R"(C:\dir\)"},
        {R"(C:\my dir\)", R"("C:\my dir\\")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(x"y)", R"("x\"y")"},
        {R"(a\"b)", R"("a\\\"b")"},
    };
    for (const auto& [argument, quoted] : cases)
        EXPECT_EQ(quote_installer_argument(argument), quoted) << argument;
}

// Parsing is exact and case-sensitive: only the configuration's own spellings map to a mode, so
// Passive and an empty name both give nullopt.
TEST(InstallMode, OnlyTheConfigurationsOwnNames) {
    EXPECT_EQ(parse_install_mode("passive"), InstallMode::passive);
    EXPECT_EQ(parse_install_mode("quiet"), InstallMode::quiet);
    EXPECT_EQ(parse_install_mode("basicUi"), InstallMode::basic_ui);
    EXPECT_EQ(parse_install_mode("Passive"), std::nullopt);
    EXPECT_EQ(parse_install_mode(""), std::nullopt);
}

// Builds releases that differ only by version; these tests never inspect the other fields.
AvailableUpdate release(std::string version) {
    return AvailableUpdate{
        .version = std::move(version),
        .notes = std::nullopt,
        .pub_date = std::nullopt,
        .download_url = net::parse_url("https://u.gg/velka-launcher/artifacts/a.exe").value(),
        .signature = "sig",
        .current_version = "0.1.3",
        .install = {}};
}

// take empties the slot and hands over the release. put_back refills the slot only while it is
// still empty and reports whether it did, so a release stored by replace in the meantime wins.
TEST(PendingUpdate, AFailedInstallationGivesWayToANewerCheckResult) {
    PendingUpdate pending;
    pending.replace(release("0.1.4"));
    auto taken = pending.take();
    ASSERT_TRUE(taken.has_value());
    EXPECT_FALSE(pending.peek().has_value());

    // A check finished while the installation was failing: its result stays.
    pending.replace(release("0.1.5"));
    // This returns false because replace has already filled the slot with 0.1.5, so the failed
    // 0.1.4 is dropped.
    EXPECT_FALSE(pending.put_back(std::move(*taken)));
    ASSERT_TRUE(pending.peek().has_value());
    EXPECT_EQ(pending.peek()->version, "0.1.5");

    // Otherwise the failed release goes back and can be tried again.
    auto again = pending.take();
    // The slot was emptied by take, so put_back succeeds and 0.1.5 is pending once more.
    EXPECT_TRUE(pending.put_back(std::move(*again)));
    EXPECT_EQ(pending.peek()->version, "0.1.5");
}

}  // namespace
}  // namespace velka::update
