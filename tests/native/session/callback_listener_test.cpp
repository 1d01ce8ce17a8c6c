/*
 * Drives wait_for_callback end to end over real loopback sockets, playing the browser with
 * RawClient and checking the exact bytes each connection gets back. Each test builds a Listening,
 * which binds a free port, makes the message channel and the cancel one-shot, and spawns the wait
 * on a strand. The wait's result reaches the test thread through a promise set by run_wait. A code
 * message carries a one-shot reply channel, and the verdict sent on it, or its being dropped,
 * chooses the page the browser sees. Listening's destructor cancels and waits for the outcome
 * before its channel and receivers go, and the fixture stops the runtime after that.
 */
#include "session/callback_listener.hpp"
#include "session/crypto.hpp"
#include "session/reply_pages.hpp"

#include "raw_client.hpp"

#include "runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <asio/strand.hpp>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace velka::session {
namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;
using testing::RawClient;

// A 32-character state; several tests drop its first character to get a state one short that must
// be refused.
const std::string kState(32, 'S');

// Builds a whole GET head for /callback with the given query and a Host header, ending in the
// blank line that closes it.
std::string callback_line(std::string_view query) {
    return "GET /callback?" + std::string(query) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// The response as the browser must see it, spelled out here rather than taken from the code under test.
std::string expected_response(std::string_view status, std::string_view page) {
    // Content-Length is the page's byte count, so a 621-byte page gives "Content-Length: 621".
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(page.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + std::string(page);
}

// Bridges the coroutine to a test thread: it awaits the wait and sets the promise, so Listening's
// future becomes ready exactly when the wait ends. The listener, sender, state and promise live in
// the coroutine frame, but the receiver and cancel receiver are references into Listening.
asio::awaitable<void> run_wait(tcp::acceptor listener, CallbackReceiver& receiver, CallbackSender sender,
                               std::shared_ptr<const std::string> state, CancelReceiver& cancel,
                               std::chrono::steady_clock::time_point deadline, CallbackTimings timings,
                               asio::any_io_executor handlers,
                               std::shared_ptr<std::promise<CallbackWaitOutcome>> done) {
    auto wait = wait_for_callback(std::move(listener), receiver, std::move(sender), std::move(state), cancel,
                                  deadline, timings, std::move(handlers));
    done->set_value(co_await std::move(wait));
}

// One listener and one wait on it, the way sign-in sets them up.
class Listening {
  public:
    // wait is the overall deadline, counted from construction; the 60s default keeps it out of the
    // way unless a test shortens it.
    Listening(runtime::Runtime& rt, CallbackTimings timings, std::chrono::milliseconds wait = 60s)
        : listener_(rt.executor()) {
        listener_.open(tcp::v4());
        listener_.bind({asio::ip::address_v4::loopback(), 0});
        listener_.listen(128);
        // Port 0 above let the system choose; it is read back here because the acceptor is moved
        // into the wait below.
        port_ = listener_.local_endpoint().port();
        // Uses the production capacity, so codes queue as they do in sign-in.
        auto [sender, receiver] = runtime::make_bounded_channel<CallbackMessage>(kCallbackChannelCapacity);
        receiver_ = std::move(receiver);
        auto [cancel_sender, cancel_receiver] = runtime::make_one_shot<runtime::Signal>();
        cancel_sender_ = std::move(cancel_sender);
        cancel_receiver_ = std::move(cancel_receiver);
        auto done = std::make_shared<std::promise<CallbackWaitOutcome>>();
        outcome_ = done->get_future();
        auto state = std::make_shared<const std::string>(kState);
        // The wait races its branches: on a strand, as sign-in runs it.
        runtime::spawn_detached(
            asio::make_strand(rt.executor()),
            run_wait(std::move(listener_), receiver_, std::move(sender), std::move(state), cancel_receiver_,
                     std::chrono::steady_clock::now() + wait, timings, rt.executor(), done));
    }

    // The wait uses this object's channel and cancel receiver: it must be over before they go.
    ~Listening() {
        // Cancelling first makes a running wait end, and the guarded wait then keeps the receivers
        // alive until it has. valid() is false once outcome() has already taken the result.
        cancel();
        if (outcome_.valid()) outcome_.wait_for(20s);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

    std::uint16_t port() const { return port_; }

    CallbackWaitOutcome outcome() {
        // The 20-second guard turns a wait that never ends into a failure instead of a hung run;
        // get() may be called only once.
        if (outcome_.wait_for(20s) != std::future_status::ready) throw std::runtime_error("the wait hung");
        return outcome_.get();
    }
    // With 0ms this only asks whether the wait has already ended, without blocking.
    bool ended_within(std::chrono::milliseconds guard) {
        return outcome_.wait_for(guard) == std::future_status::ready;
    }

    void cancel() {
        // The valid() check lets the destructor call this again after a test has already
        // cancelled.
        if (cancel_sender_.valid()) cancel_sender_.send(runtime::Signal{});
    }
    // The flow ends: queued messages and their reply channels go with the receiver.
    void drop_receiver() { CallbackReceiver gone = std::move(receiver_); }

  private:
    // Used only by the constructor, which moves it into the wait.
    tcp::acceptor listener_;
    std::uint16_t port_ = 0;
    CallbackReceiver receiver_;
    CancelSender cancel_sender_;
    CancelReceiver cancel_receiver_;
    std::future<CallbackWaitOutcome> outcome_;
};

// Unwraps an outcome that must be a code message; a wait end or a CommandError throws, so the test
// fails with a short reason.
CallbackCode take_code(CallbackWaitOutcome outcome) {
    if (!std::holds_alternative<CallbackMessage>(outcome)) throw std::runtime_error("no message");
    auto message = std::get<CallbackMessage>(std::move(outcome));
    if (!std::holds_alternative<CallbackCode>(message)) throw std::runtime_error("no code");
    return std::get<CallbackCode>(std::move(message));
}

class CallbackListener : public ::testing::Test {
  protected:
    // Runs after the test body's Listening locals are destroyed, so every wait has already ended
    // or been cancelled.
    ~CallbackListener() override { rt.stop(); }

    runtime::Runtime rt{{.workers = 3, .blocking_threads = 1}};
    // Used by every test unless it changes a field before building Listening: a 5 s read deadline,
    // 30 s for the flow's verdict, and drain limits of 1 s and 16 * 1024 bytes.
    CallbackTimings timings{.read_deadline = 5s, .verdict_wait = 30s, .drain = 1s, .drain_bytes = 16 * 1024};
};

// Pins every page to a fixed length and digest, so any change to its bytes fails here, and
// requires that no page contains a newline.
TEST(ReplyPages, AreTheExactBytes) {
    // Lengths and SHA-256 of the four pages as published.
    struct Page {
        std::string_view page;
        std::size_t length;
        const char* sha256;
    };
    const Page pages[] = {
        {SIGNED_IN_PAGE, 621, "22e97726c17db4cd1e6069183d341313ae84047eabf142f5add9874f94a2aada"},
        {CANCELLED_PAGE, 653, "165390ae80dbb67ca6768dc6be7221ed156ec21ecbad48ea8d12c48bbbf264c0"},
        {NOT_COMPLETED_PAGE, 714, "558104b89769e949ef5b6d7167589e8234de5f57764562bfd7f1c94052414b73"},
        {BAD_REQUEST_PAGE, 621, "cb1b1dd0aded5c6ca634ba6291a8927b85dd968071c19515a8dd2419883b2204"},
    };
    for (const Page& p : pages) {
        EXPECT_EQ(p.page.size(), p.length);
        EXPECT_EQ(to_lower_hex(sha256(p.page)), p.sha256);
        EXPECT_EQ(p.page.find('\n'), std::string_view::npos);
    }
}

// Each case gets a fresh listener; all three give 200 OK followed by a closed connection, and only
// the page differs.
TEST_F(CallbackListener, TheCodeGoesToTheFlowAndTheBrowserGetsItsVerdict) {
    struct Case {
        const char* what;
        std::optional<bool> verdict;  // nullopt: the flow drops the reply channel
        std::string_view page;
    };
    const Case cases[] = {
        {"signed in", true, SIGNED_IN_PAGE},
        {"exchange or save failed", false, NOT_COMPLETED_PAGE},
        {"flow gone without a verdict", std::nullopt, NOT_COMPLETED_PAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listening listening(rt, timings);
        RawClient browser(listening.port());
        browser.send(callback_line("code=abc&state=" + kState));
        auto code = take_code(listening.outcome());
        EXPECT_EQ(code.code, "abc");
        if (c.verdict) {
            EXPECT_TRUE(code.reply.send(*c.verdict));
        } else {
            // Moving the reply into a local that ends at once drops the channel without a verdict,
            // which must give the not-completed page.
            runtime::OneShotSender<bool> dropped = std::move(code.reply);
        }
        const auto received = browser.read_all();
        EXPECT_TRUE(received.closed);
        EXPECT_EQ(received.bytes, expected_response("200 OK", c.page));
    }
}

TEST_F(CallbackListener, ARequestSentOneByteAtATime) {
    Listening listening(rt, timings);
    RawClient browser(listening.port());
    // Each byte is a separate send, so the listener has to assemble the request line across many
    // reads.
    for (char byte : callback_line("code=abc&state=" + kState)) browser.send(std::string_view(&byte, 1));
    auto code = take_code(listening.outcome());
    EXPECT_EQ(code.code, "abc");
    code.reply.send(true);
    EXPECT_EQ(browser.read_all().bytes, expected_response("200 OK", SIGNED_IN_PAGE));
}

// Every bad request is answered with 400 and the bad-request page on its own connection, without a
// reset, and the same wait still takes a later valid code.
TEST_F(CallbackListener, BadRequestsAreAnsweredAndTheWaitGoesOn) {
    Listening listening(rt, timings);
    const std::string bad_lines[] = {
        callback_line("code=abc&state=" + kState.substr(1)),
        "POST /callback?code=abc&state=" + kState + " HTTP/1.1\r\n\r\n",
        std::string(10'000, 'a'),  // no CR LF at all: judged as one long line
        "",                        // nothing before the end of the stream
    };
    for (const std::string& line : bad_lines) {
        RawClient browser(listening.port());
        browser.send(line);
        // Closing the sending side ends the stream, which is the only end the empty and the
        // line-less cases have.
        browser.shutdown_send();
        const auto received = browser.read_all();
        EXPECT_FALSE(received.reset);
        EXPECT_EQ(received.bytes, expected_response("400 Bad Request", BAD_REQUEST_PAGE))
            << line.substr(0, 40);
    }
    // With 0ms this only checks, without waiting, that none of the bad requests ended the wait.
    EXPECT_FALSE(listening.ended_within(0ms));
    RawClient browser(listening.port());
    browser.send(callback_line("code=ok&state=" + kState));
    EXPECT_EQ(take_code(listening.outcome()).code, "ok");
}

TEST_F(CallbackListener, TheBrowserGetsTheWholePageEvenWithUnreadRequestBytes) {
    Listening listening(rt, timings);
    RawClient browser(listening.port());
    // A request line followed by more than the listener ever reads (large headers, a body).
    browser.send(callback_line("code=abc&state=" + kState) + std::string(12 * 1024, 'h'));
    // The 12 KiB tail stays below the 16 * 1024 drain limit set by the fixture.
    auto code = take_code(listening.outcome());
    code.reply.send(true);
    const auto received = browser.read_all();
    EXPECT_EQ(received.bytes, expected_response("200 OK", SIGNED_IN_PAGE));
    // A reset sent when the listener closed with those bytes unread (which makes browsers show an
    // error instead of the page) would have arrived by now.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(browser.was_reset());
}

// On error=access_denied the browser is answered with the cancelled page before the test reads the
// outcome, and that outcome holds the denied CommandError instead of a code.
TEST_F(CallbackListener, ADeniedSignInGetsTheCancelledPageFirst) {
    Listening listening(rt, timings);
    RawClient browser(listening.port());
    browser.send(callback_line("error=access_denied&state=" + kState));
    const auto received = browser.read_all();
    EXPECT_EQ(received.bytes, expected_response("200 OK", CANCELLED_PAGE));
    auto outcome = listening.outcome();
    ASSERT_TRUE(std::holds_alternative<CallbackMessage>(outcome));
    const auto& message = std::get<CallbackMessage>(outcome);
    ASSERT_TRUE(std::holds_alternative<CommandError>(message));
    EXPECT_EQ(std::get<CommandError>(message), errors::denied());
}

// With a 100 ms read deadline, a connection that sends nothing is closed and receives no bytes at
// all.
TEST_F(CallbackListener, ASilentConnectionIsClosedWithoutReplyAtItsDeadline) {
    timings.read_deadline = 100ms;
    Listening listening(rt, timings);
    RawClient silent(listening.port());
    const auto received = silent.read_all();
    EXPECT_TRUE(received.closed);
    EXPECT_EQ(received.bytes, "");
}

// Fills kMaxCallbackHandlers connections that send nothing and so keep their handlers busy. One
// more is then closed at once with no reply, and read_all sees the close before its own timeout.
TEST_F(CallbackListener, TheSeventeenthConnectionIsClosedAtOnce) {
    Listening listening(rt, timings);
    std::vector<std::unique_ptr<RawClient>> silent;
    for (std::size_t i = 0; i < kMaxCallbackHandlers; ++i) {
        silent.push_back(std::make_unique<RawClient>(listening.port()));
    }
    // Accepted after the sixteen, while they all still wait for a request line.
    RawClient seventeenth(listening.port(), 3);
    const auto received = seventeenth.read_all();
    EXPECT_FALSE(received.timed_out);
    EXPECT_EQ(received.bytes, "");
    // The sixteen are served normally.
    silent[0]->send(callback_line("code=abc&state=" + kState.substr(1)));
    EXPECT_EQ(silent[0]->read_all().bytes, expected_response("400 Bad Request", BAD_REQUEST_PAGE));
}

// Cancelling ends the wait as cancelled, and the port no longer accepts, because the acceptor went
// with the wait.
TEST_F(CallbackListener, CancelEndsTheWaitAndTheListenerIsGone) {
    Listening listening(rt, timings);
    const auto port = listening.port();
    listening.cancel();
    const auto outcome = listening.outcome();
    ASSERT_TRUE(std::holds_alternative<CallbackWaitEnd>(outcome));
    EXPECT_EQ(std::get<CallbackWaitEnd>(outcome), CallbackWaitEnd::cancelled);
    EXPECT_FALSE(RawClient(port).connected());
}

// A 50 ms deadline ends the wait as timed_out and closes the port as well.
TEST_F(CallbackListener, TheDeadlineEndsTheWait) {
    Listening listening(rt, timings, 50ms);
    const auto outcome = listening.outcome();
    ASSERT_TRUE(std::holds_alternative<CallbackWaitEnd>(outcome));
    EXPECT_EQ(std::get<CallbackWaitEnd>(outcome), CallbackWaitEnd::timed_out);
    EXPECT_FALSE(RawClient(listening.port()).connected());
}

TEST_F(CallbackListener, QueuedCodesAreAnsweredNotCompletedWhenTheFlowDropsThem) {
    Listening listening(rt, timings);
    // The second browser is accepted while the wait runs (a probe accepted after it has been answered)
    // but completes its request only after the wait took the first code: its code stays queued.
    RawClient second(listening.port());
    // There is no CR LF yet, so this request stays unfinished in its handler.
    second.send("GET /callback?code=second&state=" + kState);
    {
        RawClient probe(listening.port());
        probe.send("GET /nothing HTTP/1.1\r\n");
        EXPECT_EQ(probe.read_all().bytes, expected_response("400 Bad Request", BAD_REQUEST_PAGE));
    }
    RawClient first(listening.port());
    first.send(callback_line("code=first&state=" + kState));
    auto code = take_code(listening.outcome());
    EXPECT_EQ(code.code, "first");
    // Finishing the second request now queues its code, which the wait, already ended, no longer
    // takes.
    second.send(" HTTP/1.1\r\n\r\n");
    // The flow finishes with the code it took and then ends, dropping what is still queued.
    EXPECT_TRUE(code.reply.send(true));
    EXPECT_EQ(first.read_all().bytes, expected_response("200 OK", SIGNED_IN_PAGE));
    // Dropping the receiver drops the queued code with its reply channel, so the second browser
    // gets the not-completed page.
    listening.drop_receiver();
    EXPECT_EQ(second.read_all().bytes, expected_response("200 OK", NOT_COMPLETED_PAGE));
}

}  // namespace
}  // namespace velka::session
