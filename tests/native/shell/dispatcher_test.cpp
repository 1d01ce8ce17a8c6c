#include "dispatch_fixture.hpp"

#include "core/command_error.hpp"
#include "net/service_origins.hpp"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

namespace velka::shell {
namespace {

using testing::DispatchFixture;

// check_update is left out: in a build with an update channel it would ask the real update host.
const std::vector<std::string> kTaskCommands = {
    "sign_in",     "sign_out",     "auth_status",   "api_request",    "ping_server",
    "diagnostics", "detect_games", "launch_server", "cancel_sign_in", "install_update"};

const nlohmann::json kEveryArgument = {{"path", "/news"},
                                       {"url", "https://x.test/pay"},
                                       {"serverId", "rust-1"},
                                       {"method", "GET"},
                                       {"locale", "uk"}};

// Blocks the runtime's only worker until released, so a test can see what happened before any task ran.
class WorkerGate {
  public:
    explicit WorkerGate(runtime::Runtime& rt) {
        std::promise<void> entered;
        auto entered_future = entered.get_future();
        runtime::spawn_detached(rt.executor(), hold(std::move(entered), release_.get_future()));
        entered_future.wait();
    }
    // Also on a failed assertion: the runtime cannot stop while its worker is held.
    ~WorkerGate() { release(); }

    void release() {
        if (released_) return;
        released_ = true;
        release_.set_value();
    }

  private:
    // Everything the task uses lives in its own frame.
    static asio::awaitable<void> hold(std::promise<void> entered, std::future<void> release) {
        entered.set_value();
        release.wait();
        co_return;
    }

    std::promise<void> release_;
    bool released_ = false;
};

TEST(Dispatcher, TaskCommandsAnswerLaterFromARuntimeWorkerNotFromTheCaller) {
    DispatchFixture fixture({.workers = 1, .blocking_threads = 1});
    WorkerGate gate(fixture.runtime());
    std::vector<testing::DispatchedCall> calls;
    for (const std::string& name : kTaskCommands) {
        calls.push_back(fixture.call(name, kEveryArgument));
        EXPECT_TRUE(calls.back().handled) << name;
        EXPECT_TRUE(calls.back().responder->answers().empty()) << name << " answered before its task ran";
    }
    gate.release();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(kTaskCommands[i]);
        auto answer = calls[i].responder->wait_for_answer();
        ASSERT_TRUE(answer.has_value());
        EXPECT_NE(answer->thread, std::this_thread::get_id());
        // Built or not, each answers a CommandError object with "code" first ("internal" while unbuilt).
        EXPECT_FALSE(answer->resolved);
        ASSERT_TRUE(answer->value.is_object());
        EXPECT_EQ(answer->value.begin().key(), "code");
    }
}

TEST(Dispatcher, ImmediateCommandsAnswerOnTheCallingThreadBeforeReturning) {
    DispatchFixture fixture({.workers = 1, .blocking_threads = 1});
    WorkerGate gate(fixture.runtime());  // a stuck runtime must not hold up the immediate commands

    const auto info = fixture.call("app_info");
    ASSERT_EQ(info.responder->answers().size(), 1u);
    const auto info_answer = info.responder->answers().front();
    EXPECT_TRUE(info_answer.resolved);
    EXPECT_EQ(info_answer.thread, std::this_thread::get_id());
    EXPECT_EQ(info_answer.value["apiUrl"], net::api_base_text());
    EXPECT_EQ(info_answer.value["webUrl"], net::web_base_text());

    for (const char* name : {"open_site", "open_checkout"}) {
        SCOPED_TRACE(name);
        const auto call = fixture.call(name, kEveryArgument);
        ASSERT_EQ(call.responder->answers().size(), 1u);
        const auto answer = call.responder->answers().front();
        EXPECT_EQ(answer.thread, std::this_thread::get_id());
    }
    // Only the site page may reach the browser; the payment link on a foreign host is refused.
    for (const auto& uri : fixture.opener().opened()) EXPECT_EQ(uri, std::string(net::web_base()) + "/news");
    gate.release();
}

TEST(Dispatcher, OverlappingCallsOfOneCommandEachGetTheirOwnAnswer) {
    DispatchFixture fixture({.workers = 3, .blocking_threads = 1});
    std::vector<testing::DispatchedCall> calls;
    for (int i = 0; i < 32; ++i) {
        calls.push_back(fixture.call("ping_server", {{"serverId", "s" + std::to_string(i)}}));
    }
    for (auto& call : calls) {
        ASSERT_TRUE(call.responder->wait_for_answer().has_value());
    }
    fixture.runtime().stop();  // every task has ended: no later, second answer can appear
    for (auto& call : calls) EXPECT_EQ(call.responder->answers().size(), 1u);
}

}  // namespace
}  // namespace velka::shell
