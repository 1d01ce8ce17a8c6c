/*
 * Checks read_manifest, which turns update manifest text into an UpdateManifest or a
 * ManifestError, and choose_package, which picks the download link and signature for one platform
 * key. A manifest either maps platform keys to entries under "platforms" or gives a single
 * top-level url and signature. Both forms are read, and the tests pin down which one wins when
 * both appear. Test texts write "OURS" where the build's own key belongs, so one text serves each
 * build target. The error tests pin down which ManifestError each kind of bad input maps to.
 */
#include "formats/manifest.hpp"

#include "update/platform_key.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace velka::update {
namespace {

// Manifests are written with "OURS" where this build's platform key goes.
std::string with_platform_key(std::string text) {
    // Each pass searches from the start and replaces the first remaining "OURS", so "OURS-nsis"
    // becomes the build key followed by "-nsis", which is not our key.
    for (auto at = text.find("OURS"); at != std::string::npos; at = text.find("OURS")) {
        text.replace(at, 4, build_platform_key());
    }
    return text;
}

// Every test reads through this helper, so "OURS" is replaced before parsing.
Result<UpdateManifest, ManifestError> read(const std::string& text) {
    return read_manifest(with_platform_key(text));
}

// Both forms carry this link in the tests, so a PackageLink equal to it shows which entry was
// chosen.
constexpr const char* kUrl = "https://updates.example/velka-launcher/artifacts/setup.exe";

// The key is fixed at compile time by the target: Windows builds get the windows key, and every
// other build gets the linux one.
TEST(Manifest, PlatformKeyNamesTheBuildTarget) {
#if defined(_WIN32)
    EXPECT_EQ(build_platform_key(), "windows-x86_64");
#else
    EXPECT_EQ(build_platform_key(), "linux-x86_64");
#endif
}

TEST(Manifest, ReadsBothFormsWithTheirOptionalMembers) {
    const auto per_platform = read(R"({
        "version": "v0.1.4",
        "notes": "Виправлення",
        "pub_date": "2026-01-15T10:00:00.5+02:00",
        "platforms": {
            "OURS": {"url": "https://updates.example/velka-launcher/artifacts/setup.exe", "signature": "c2ln"},
            "darwin-aarch64": {"url": "https://updates.example/velka-launcher/artifacts/mac.tar.gz",
                               "signature": "bWFj", "with_elevated_task": false}
        },
        "url": "https://updates.example/ignored", "signature": "ignored", "extra": [1, {"a": 2}]
    })");
    ASSERT_TRUE(per_platform.ok());
    // A leading "v" in the version is dropped.
    EXPECT_EQ(to_string(per_platform->version), "0.1.4");
    EXPECT_EQ(per_platform->notes, "Виправлення");
    ASSERT_TRUE(per_platform->pub_date.has_value());
    // The +02:00 offset is kept as 2 * 60 = 120 minutes.
    EXPECT_EQ(per_platform->pub_date->offset_minutes, 120);
    // With a platforms table, the entry under our key is used rather than the top-level url and
    // signature, and unknown members such as extra are ignored.
    EXPECT_EQ(choose_package(*per_platform, build_platform_key()), (PackageLink{kUrl, "c2ln"}));

    // The single form: the version may come under "name", and null notes, pub_date and platforms
    // read as absent.
    const auto single = read(R"({"name": "0.2.0-beta.1+7", "notes": null, "pub_date": null, "platforms": null,
                                 "url": "https://updates.example/velka-launcher/artifacts/setup.exe",
                                 "signature": "c2ln"})");
    ASSERT_TRUE(single.ok());
    EXPECT_EQ(to_string(single->version), "0.2.0-beta.1+7");
    EXPECT_EQ(single->notes, std::nullopt);
    EXPECT_EQ(single->pub_date, std::nullopt);
    EXPECT_EQ(choose_package(*single, build_platform_key()), (PackageLink{kUrl, "c2ln"}));
    // A single-form package is returned for any platform key, even one that no build has.
    EXPECT_EQ(choose_package(*single, "any-other-platform"), (PackageLink{kUrl, "c2ln"}));
}

TEST(Manifest, NumbersTooLargeForTheReaderCountOnlyWhereTheManifestReadsThem) {
    // Members the manifest does not name are ignored whatever they hold.
    const auto ignored = read(R"({"version": "0.1.4", "size": 1e400, "extra": {"n": [-1e999, 2]},
        "platforms": {"OURS": {"url": "https://updates.example/velka-launcher/artifacts/setup.exe",
                               "signature": "c2ln", "length": 123456789e400},
                      "other-platform": {"url": "https://updates.example/b", "signature": "c2ln"}}})");
    // 1e400 lies beyond double range, yet the manifest reads, since none of these members is one
    // the reader uses.
    ASSERT_TRUE(ignored.ok());
    EXPECT_EQ(to_string(ignored->version), "0.1.4");
    // The entry's own unread length member does not stop our package from being chosen.
    EXPECT_EQ(choose_package(*ignored, build_platform_key()), (PackageLink{kUrl, "c2ln"}));

    const struct {
        const char* name;
        const char* json;
    } wrong_types[] = {
        {"version", R"({"version": 1e400, "url": "https://u.example/a", "signature": "s"})"},
        {"notes", R"({"version": "0.1.4", "notes": -1e400, "url": "https://u.example/a", "signature": "s"})"},
        {"signature", R"({"version": "0.1.4", "url": "https://u.example/a", "signature": 1e400})"},
        {"platform entry", R"({"version": "0.1.4", "platforms": {"OURS": 1e400}})"},
    };
    // Once such a number sits where the reader expects a string or an object, the result is
    // wrong_type, not a syntax error.
    for (const auto& c : wrong_types) {
        SCOPED_TRACE(c.name);
        const auto result = read(c.json);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), ManifestError::wrong_type);
    }
}

TEST(Manifest, PerPlatformFormWithoutOurKeyHasNoPackageEvenWithATopLevelOne) {
    const auto others_only = read(R"({"version": "0.1.4",
        "platforms": {"darwin-x86_64": {"url": "https://updates.example/a", "signature": "c2ln"},
                      "OURS-nsis": {"url": "https://updates.example/b", "signature": "c2ln"}},
        "url": "https://updates.example/velka-launcher/artifacts/setup.exe", "signature": "c2ln"})");
    ASSERT_TRUE(others_only.ok());
    // A platforms table without our exact key yields no package; the top-level url is not used as
    // a fallback.
    EXPECT_EQ(choose_package(*others_only, build_platform_key()), std::nullopt);

    const auto empty_table = read(R"({"version": "0.1.4", "platforms": {}})");
    ASSERT_TRUE(empty_table.ok());
    // An empty table is still the per-platform form, so there is nothing to choose.
    EXPECT_EQ(choose_package(*empty_table, build_platform_key()), std::nullopt);

    // Keys match byte for byte: a key differing in case is another platform.
    const auto upper = read(R"({"version": "0.1.4",
        "platforms": {"WINDOWS-X86_64": {"url": "https://updates.example/a", "signature": "c2ln"},
                      "LINUX-X86_64": {"url": "https://updates.example/a", "signature": "c2ln"}}})");
    ASSERT_TRUE(upper.ok());
    EXPECT_EQ(choose_package(*upper, build_platform_key()), std::nullopt);
}

// Each case breaks one rule and must be refused with that rule's own error, not merely refused.
TEST(Manifest, RefusesInvalidManifestsForTheRightReason) {
    const struct {
        const char* name;
        const char* json;
        ManifestError error;
    } cases[] = {
        {"not JSON", R"({"version": "0.1.4",)", ManifestError::syntax},
        {"trailing text", R"({"version": "0.1.4", "url": "https://u.example/a", "signature": "s"} x)",
         ManifestError::syntax},
        {"invalid UTF-8", "{\"version\": \"0.1.4\", \"notes\": \"\xff\"}", ManifestError::syntax},
        {"not an object", R"(["0.1.4"])", ManifestError::not_an_object},
        {"both version and name", R"({"version": "0.1.4", "name": "0.1.4", "url": "https://u.example/a",
          "signature": "s"})",
         ManifestError::duplicate_member},
        {"version twice", R"({"version": "0.1.4", "version": "0.1.5", "url": "https://u.example/a",
          "signature": "s"})",
         ManifestError::duplicate_member},
        {"same member twice once unescaped", R"({"version": "0.1.4", "\u0076ersion": "0.1.5"})",
         ManifestError::duplicate_member},
        {"our platform twice", R"({"version": "0.1.4", "platforms": {
          "OURS": {"url": "https://u.example/a", "signature": "s"},
          "OURS": {"url": "https://evil.example/a", "signature": "s"}}})",
         ManifestError::duplicate_member},
        {"duplicate inside an entry", R"({"version": "0.1.4", "platforms": {
          "OURS": {"url": "https://u.example/a", "url": "https://evil.example/a", "signature": "s"}}})",
         ManifestError::duplicate_member},
        {"no version", R"({"url": "https://u.example/a", "signature": "s"})", ManifestError::missing_version},
        {"version of two numbers", R"({"version": "1.0", "url": "https://u.example/a", "signature": "s"})",
         ManifestError::bad_version},
        {"version only v", R"({"version": "v", "url": "https://u.example/a", "signature": "s"})",
         ManifestError::bad_version},
        {"version with a space", R"({"version": "0.1.4 ", "url": "https://u.example/a", "signature": "s"})",
         ManifestError::bad_version},
        {"version a number", R"({"version": 1, "url": "https://u.example/a", "signature": "s"})",
         ManifestError::wrong_type},
        {"version null", R"({"version": null, "url": "https://u.example/a", "signature": "s"})",
         ManifestError::wrong_type},
        {"notes a number",
         R"({"version": "0.1.4", "notes": 5, "url": "https://u.example/a", "signature": "s"})",
         ManifestError::wrong_type},
        {"30th of February", R"({"version": "0.1.4", "pub_date": "2026-02-30T10:00:00Z",
          "url": "https://u.example/a", "signature": "s"})",
         ManifestError::bad_pub_date},
        {"date without offset", R"({"version": "0.1.4", "pub_date": "2026-01-15T10:00:00",
          "url": "https://u.example/a", "signature": "s"})",
         ManifestError::bad_pub_date},
        {"date a number", R"({"version": "0.1.4", "pub_date": 1700000000, "url": "https://u.example/a",
          "signature": "s"})",
         ManifestError::wrong_type},
        {"single form without signature", R"({"version": "0.1.4", "url": "https://u.example/a"})",
         ManifestError::missing_signature},
        {"single form with null signature", R"({"version": "0.1.4", "url": "https://u.example/a",
          "signature": null})",
         ManifestError::missing_signature},
        {"single form without url", R"({"version": "0.1.4", "signature": "s"})", ManifestError::missing_url},
        {"single form, url not a URL", R"({"version": "0.1.4", "url": "not a url", "signature": "s"})",
         ManifestError::bad_url},
        {"url without a host", R"({"version": "0.1.4", "url": "https://", "signature": "s"})",
         ManifestError::bad_url},
        {"url with a space in the host",
         R"({"version": "0.1.4", "url": "https://updates .example/a", "signature": "s"})",
         ManifestError::bad_url},
        {"entry url not a URL", R"({"version": "0.1.4", "platforms": {
          "elsewhere": {"url": "setup.exe", "signature": "s"}}})",
         ManifestError::bad_url},
        {"unused top-level url not a URL", R"({"version": "0.1.4", "url": "not a url", "platforms": {
          "OURS": {"url": "https://u.example/a", "signature": "s"}}})",
         ManifestError::bad_url},
        {"entry without signature",
         R"({"version": "0.1.4", "platforms": {"OURS": {"url": "https://u.example/a"}}})",
         ManifestError::missing_signature},
        {"entry without url", R"({"version": "0.1.4", "platforms": {"OURS": {"signature": "s"}}})",
         ManifestError::missing_url},
        {"entry signature null", R"({"version": "0.1.4", "platforms": {
          "OURS": {"url": "https://u.example/a", "signature": null}}})",
         ManifestError::wrong_type},
        {"entry not an object", R"({"version": "0.1.4", "platforms": {"OURS": "https://u.example/a"}})",
         ManifestError::wrong_type},
        {"platforms an array", R"({"version": "0.1.4", "platforms": [], "url": "https://u.example/a",
          "signature": "s"})",
         ManifestError::wrong_type},
    };
    for (const auto& c : cases) {
        const auto manifest = read(c.json);
        // ASSERT returns from the whole test body, so a manifest that reads stops every later case
        // as well.
        ASSERT_FALSE(manifest.ok()) << c.name;
        EXPECT_EQ(manifest.error(), c.error) << c.name;
    }
}

}  // namespace
}  // namespace velka::update
