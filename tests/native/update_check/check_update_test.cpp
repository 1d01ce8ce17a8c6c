/*
 * Tests check_update against a fixture host that serves a manifest reply at the manifest path.
 * Each test publishes a reply, runs a check through the fixture's runtime, and compares the JSON
 * answer. It also inspects the pending slot, where a successful check leaves a newer release for a
 * later install. The slot persists across checks within one test, so most tests seed release 0.1.4
 * first. They then show whether a later check replaces, clears or keeps it. The server's recorded
 * requests show whether a check reached the network at all.
 */
#include "update_host_fixture.hpp"

#include "update/update_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velka::update {
namespace {

using test::Reply;
using testing::UpdateHostFixture;

// Lies inside the artifact folder; tests turn it into a full URL with UpdateHostFixture::url so it
// points at the fixture host.
const std::string kArtifactPath = "/velka-launcher/artifacts/KELU-Velka_0.1.4_x64-setup.exe";

class CheckUpdate : public ::testing::Test {
  protected:
    // The limits reach the host fixture only at construction, so a subclass must pick them in its
    // constructor initializer, as BoundedCheckUpdate does.
    explicit CheckUpdate(UpdateTransportLimits limits = {}) : host_(limits) {}

    Result<UpdateCheck, CommandError> check(bool configured = true) {
        return check_with(host_.config(), configured);
    }
    // Every request carries the launch argument "--foo", which the first test expects to find
    // copied into the pending install. host_.run drives the coroutine to completion and returns
    // its result.
    Result<UpdateCheck, CommandError> check_with(UpdaterConfig config, bool configured = true) {
        UpdateCheckRequest request{
            .configured = configured, .config = std::move(config), .launch_arguments = {"--foo"}};
        return host_.run(check_update(std::move(request), host_.transport_source(), host_.pending()));
    }

    // Replaces whatever the manifest path answered before; the default link stays inside the
    // artifact folder, so only tests that pass their own link exercise the link checks.
    void publish(std::string_view version, std::string package_url = UpdateHostFixture::url(kArtifactPath)) {
        host_.server().reply(
            std::string(testing::kManifestPath),
            Reply::json(200, UpdateHostFixture::manifest(version, package_url, "c2lnbmF0dXJl")));
    }

    // Reads the slot without taking the release, so later checks and assertions in the same test
    // still see it.
    std::optional<std::string> pending_version() {
        const auto pending = host_.pending()->peek();
        return pending ? std::optional<std::string>(pending->version) : std::nullopt;
    }

    UpdateHostFixture host_;
};

// Renders the success and error branches alike, so one string comparison checks both the kind of
// answer and its fields.
std::string json_of(const Result<UpdateCheck, CommandError>& result) {
    return result.ok() ? to_json(result.value()).dump() : result.error().to_json().dump();
}

// The manifest version carries a leading "v", yet the answer reports "0.1.4", and it still counts
// as newer than the running 0.1.3.
TEST_F(CheckUpdate, ANewerReleaseIsAnsweredAndKeptForTheInstallation) {
    publish("v0.1.4");
    const auto result = check();
    EXPECT_EQ(json_of(result), R"({"configured":true,"available":true,"version":"0.1.4","notes":"Fixes"})");

    const auto pending = host_.pending()->peek();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->download_url.href(), UpdateHostFixture::url(kArtifactPath));
    EXPECT_EQ(pending->signature, "c2lnbmF0dXJl");
    EXPECT_EQ(pending->current_version, "0.1.3");
    EXPECT_EQ(pending->install.pubkey, host_.public_key_text());
    EXPECT_EQ(pending->install.launch_arguments, std::vector<std::string>{"--foo"});

    // A check issues exactly one GET, for the manifest; the package itself is not fetched here.
    const auto requests = host_.server().requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, testing::kManifestPath);
    EXPECT_EQ(requests[0].header("accept"), "application/json");
    EXPECT_EQ(requests[0].header("user-agent"), updater_user_agent());
}

// Each case first seeds 0.1.4 so the slot is full, then shows that a reply with nothing newer
// empties it rather than leaving the earlier release pending. A pre-release of 0.1.3 ranks below
// 0.1.3 itself.
TEST_F(CheckUpdate, NoNewerReleaseEmptiesThePendingSlot) {
    struct Case {
        std::string label;
        Reply reply;
    };
    const std::vector<Case> cases = {
        {"204", Reply::text(204)},
        {"equal version",
         Reply::json(200, UpdateHostFixture::manifest("0.1.3", UpdateHostFixture::url(kArtifactPath), "x"))},
        {"lower version",
         Reply::json(200, UpdateHostFixture::manifest("0.1.2", UpdateHostFixture::url(kArtifactPath), "x"))},
        {"pre-release of the running version",
         Reply::json(
             200, UpdateHostFixture::manifest("0.1.3-beta.1", UpdateHostFixture::url(kArtifactPath), "x"))},
        // Not newer, so its link is never looked at.
        {"older release with a foreign link",
         Reply::json(200, UpdateHostFixture::manifest("0.1.2", "http://x.gg/a", "x"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        publish("0.1.4");
        ASSERT_TRUE(check().ok());
        ASSERT_TRUE(pending_version().has_value());

        // Overrides the manifest reply that publish set up a few lines earlier, so this check sees
        // the case's reply.
        host_.server().reply(std::string(testing::kManifestPath), c.reply);
        EXPECT_EQ(json_of(check()), R"({"configured":true,"available":false,"version":null,"notes":null})");
        EXPECT_FALSE(pending_version().has_value());
    }
}

// Four links are refused: plain http to the same path, another host, a path outside the artifact
// folder, and the artifact with a query string. Each yields updater_unsafe_link, and the pending
// 0.1.4 survives even though 0.1.5 would be newer.
TEST_F(CheckUpdate, ALinkOutsideTheArtifactFolderIsRefusedAndTheEarlierReleaseKept) {
    publish("0.1.4");
    ASSERT_TRUE(check().ok());
    for (const auto& link : {std::string("http://updates.kelu-velka.gg") + kArtifactPath,
                             std::string("https://evil.example") + kArtifactPath,
                             UpdateHostFixture::url("/velka-launcher/latest.json"),
                             UpdateHostFixture::url(kArtifactPath + "?x=1")}) {
        SCOPED_TRACE(link);
        publish("0.1.5", link);
        EXPECT_EQ(json_of(check()), errors::updater_unsafe_link().to_json().dump());
        EXPECT_EQ(pending_version(), "0.1.4");
    }
}

// Every failure here returns updater_check_failed and keeps 0.1.4. The cases are status errors, a
// non-JSON body, a manifest with only a version, and a platforms map lacking this platform even
// though a top-level url is present. The rest are a redirect to plain http, a 302 with no
// location, and a 300.
TEST_F(CheckUpdate, AFailedCheckAfterASuccessfulOneKeepsTheRelease) {
    publish("0.1.4");
    ASSERT_TRUE(check().ok());
    struct Case {
        std::string label;
        Reply reply;
    };
    const std::vector<Case> cases = {
        {"server error", Reply::json(500, "{}")},
        {"not found", Reply::text(404)},
        {"not JSON", Reply::text(200, "<html>")},
        {"invalid manifest", Reply::json(200, R"({"version":"1.0"})")},
        {"no entry for this platform",
         Reply::json(
             200,
             R"({"version":"0.1.5","platforms":{"other-os":{"url":"https://a.gg/x","signature":"s"}},)"
             R"("url":"https://updates.kelu-velka.gg/velka-launcher/artifacts/a.exe","signature":"s"})")},
        {"redirect to plain http",
         Reply::redirect(302, "http://updates.kelu-velka.gg/velka-launcher/latest.json")},
        {"redirect status without a location", Reply::text(302)},
        {"other redirect status", Reply::redirect(300, "/velka-launcher/other.json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host_.server().reply(std::string(testing::kManifestPath), c.reply);
        EXPECT_EQ(json_of(check()), errors::updater_check_failed().to_json().dump());
        EXPECT_EQ(pending_version(), "0.1.4");
    }
}

// Both a relative location (301) and an absolute https one (307) are followed before the 200
// manifest at the end.
TEST_F(CheckUpdate, RedirectsAreFollowedOverHttpsAFewTimesOnly) {
    host_.server().reply(std::string(testing::kManifestPath),
                         Reply::redirect(301, "/velka-launcher/hop1.json"));
    host_.server().reply("/velka-launcher/hop1.json",
                         Reply::redirect(307, UpdateHostFixture::url("/velka-launcher/final.json")));
    host_.server().reply(
        "/velka-launcher/final.json",
        Reply::json(200, UpdateHostFixture::manifest("0.1.4", UpdateHostFixture::url(kArtifactPath), "x")));
    EXPECT_EQ(pending_version(), std::nullopt);
    ASSERT_TRUE(check().ok());
    EXPECT_EQ(pending_version(), "0.1.4");

    // Ten redirects are followed; the eleventh is not.
    host_.server().set_handler([](const test::RecordedRequest& request) {
        // Parses the number after the last slash: "/loop/7" gives 7 and answers with a redirect to
        // "/loop/8". Explicit replies registered for a path are served instead of this handler,
        // which is how "/loop/10" can end the chain.
        const int hop = std::stoi(request.target.substr(request.target.rfind('/') + 1));
        return Reply::redirect(302, "/loop/" + std::to_string(hop + 1));
    });
    // The manifest to /loop/1 is the first redirect, so reaching /loop/10 takes ten, the most that
    // is allowed.
    host_.server().reply(std::string(testing::kManifestPath), Reply::redirect(302, "/loop/1"));
    host_.server().reply(
        "/loop/10",
        Reply::json(200, UpdateHostFixture::manifest("0.1.5", UpdateHostFixture::url(kArtifactPath), "x")));
    ASSERT_TRUE(check().ok());
    EXPECT_EQ(pending_version(), "0.1.5");
    // Making /loop/10 redirect as well adds an eleventh hop. The check then fails before it reads
    // 0.1.6, so 0.1.5 stays pending.
    host_.server().reply("/loop/10", Reply::redirect(302, "/loop/11"));
    host_.server().reply(
        "/loop/11",
        Reply::json(200, UpdateHostFixture::manifest("0.1.6", UpdateHostFixture::url(kArtifactPath), "x")));
    EXPECT_EQ(json_of(check()), errors::updater_check_failed().to_json().dump());
    EXPECT_EQ(pending_version(), "0.1.5");
}

// With configured false, the answer comes back at once. The request count stays at the one from
// the earlier check, and the pending release is left alone.
TEST_F(CheckUpdate, AnUnconfiguredBuildAnswersAtOnceWithoutARequest) {
    publish("0.1.4");
    ASSERT_TRUE(check().ok());
    EXPECT_EQ(json_of(check(false)), R"({"configured":false,"available":false,"version":null,"notes":null})");
    EXPECT_EQ(host_.server().requests().size(), 1u);
    EXPECT_EQ(pending_version(), "0.1.4");
}

// An empty endpoint list, a plain-http endpoint and an unknown install mode each give
// updater_unavailable before any request is made.
TEST_F(CheckUpdate, SettingsThatMakeNoUpdaterAreUnavailableWithoutARequest) {
    auto no_endpoint = host_.config();
    no_endpoint.endpoints.clear();
    auto plain_http = host_.config();
    plain_http.endpoints = {"http://updates.kelu-velka.gg/velka-launcher/latest.json"};
    auto unknown_mode = host_.config();
    unknown_mode.install_mode = "silent";
    for (const auto& config : {no_endpoint, plain_http, unknown_mode}) {
        EXPECT_EQ(json_of(check_with(config)), errors::updater_unavailable().to_json().dump());
    }
    EXPECT_TRUE(host_.server().requests().empty());

    // A transport source that yields a null transport also counts as unavailable, rather than as a
    // failed check.
    UpdateCheckRequest request{.configured = true, .config = host_.config(), .launch_arguments = {}};
    const auto without_transport = host_.run(check_update(
        std::move(request), [] { return static_cast<UpdateTransport*>(nullptr); }, host_.pending()));
    EXPECT_EQ(json_of(without_transport), errors::updater_unavailable().to_json().dump());
}

// Tightens the manifest fetch to 300 ms and 4096 bytes, so slow or large replies fail quickly.
class BoundedCheckUpdate : public CheckUpdate {
  protected:
    BoundedCheckUpdate() : CheckUpdate(limits()) {}
    static UpdateTransportLimits limits() {
        UpdateTransportLimits limits;
        limits.manifest_time_limit = std::chrono::milliseconds(300);
        limits.manifest_max_bytes = 4096;
        return limits;
    }
};

// The "trickles" case sends 402 bytes at ten bytes every 20 ms, about 500 bytes a second. That
// needs roughly 0.8 s, past the 300 ms limit. An announced length of 2^40 exceeds 4096 from the
// header alone. The 5000 bytes sent in 1000-byte chunks carry no length and pass the cap mid-body.
TEST_F(BoundedCheckUpdate, AStalledOrOversizedManifestFailsTheCheckInsteadOfHangingIt) {
    struct Case {
        std::string label;
        Reply reply;
    };
    const std::vector<Case> cases = {
        {"never answers", Reply::stall()},
        {"answers the head, then stalls", Reply::json(200, "{").then_stall()},
        {"trickles past the time limit",
         Reply::json(200, std::string(400, ' ') + "{}").trickle(10, std::chrono::milliseconds(20))},
        {"announces too much", Reply::json(200, "{}").announce_length(1ull << 40).then_stall()},
        {"sends too much", Reply::json(200, std::string(5000, ' ')).chunked(1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        host_.server().reply(std::string(testing::kManifestPath), c.reply);
        EXPECT_EQ(json_of(check()), errors::updater_check_failed().to_json().dump());
    }
    // A manifest within both limits still passes.
    publish("0.1.4");
    // Proves the limits did not break ordinary checks: a normal manifest still answers ok.
    EXPECT_TRUE(check().ok());
}

}  // namespace
}  // namespace velka::update
