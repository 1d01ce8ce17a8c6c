#include "net/http_engine.hpp"

#include "net/connection_traffic.hpp"
#include "net/curl_global.hpp"
#include "net/curl_socket.hpp"
#include "net/tls_records.hpp"

#include <asio/error.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velka::net {

namespace {

// How much received body may wait for the reader before the transfer pauses: bounds the memory of a
// reply that arrives faster than its reader takes it.
constexpr std::size_t kPauseThreshold = 256 * 1024;
// Finished easy handles kept for reuse: creating one per request costs large allocations.
constexpr std::size_t kIdleEasyHandles = 32;

const TransportError& stopped_error() {
    static const TransportError error(TransportErrorKind::other, "the HTTP client has stopped");
    return error;
}

}  // namespace

struct HttpEngine::Impl : std::enable_shared_from_this<Impl> {
    // One transfer in the multi handle.
    struct Active {
        Impl* engine = nullptr;
        CURL* easy = nullptr;
        Slist headers;
        std::shared_ptr<HttpTransfer> transfer;
        std::vector<HttpHeader> head_lines;
        bool head_published = false;
        // When the request's time is up, across a resend too. The engine ends the transfer then itself:
        // libcurl's own time-out starts afresh when libcurl repeats the request on a new connection.
        std::chrono::steady_clock::time_point until;
        std::optional<asio::steady_timer> time_up;
        // Tells this sending from a later one of the same transfer when time_up fires late.
        std::uint64_t serial = 0;
        int sends = 0;  // times libcurl was about to send the request
        bool repeat_refused = false;
        bool reused = false;   // the first send went out on a pooled connection
        bool replied = false;  // libcurl handed over some of the reply
        bool resent = false;   // this is the request's second sending
        // The pooled connection that an idempotent request first went out on, and what had come in on it
        // by then: any later payload is the server's answer, however little of it libcurl made out.
        struct SentOn {
            curl_socket_t handle = CURL_SOCKET_BAD;
            SocketIdentity identity;
            // Over TLS, records of application data; else segments with payload.
            std::shared_ptr<const TlsRecords> tls;
            std::uint32_t received_before = 0;
            bool closed = false;
            bool answered = false;  // counted as the connection closed

            // None when it cannot be told any more.
            std::optional<std::uint32_t> received() const {
                if (tls) return tls->application_data;
                if (identity_of(handle) != identity) return std::nullopt;
                return data_segments_received(handle);
            }
        };
        std::optional<SentOn> sent_on;
        std::array<char, CURL_ERROR_SIZE> error{};

        // Whether the server may have answered the first sending: libcurl read some of a reply, or payload
        // came in on the connection after the request went out (a status line cut short is never handed
        // over). A connection that cannot be told counts as answered.
        bool may_have_answered() const {
            if (replied || !sent_on) return true;
            if (sent_on->closed) return sent_on->answered;
            const auto received = sent_on->received();
            return !received || *received != sent_on->received_before;
        }

        // Whether the request may go out once more after its connection failed: a pooled connection
        // that the server closed just as the request went out (it kept the connection alive, then
        // timed it out) is the one failure where the server is known not to have answered, and only an
        // idempotent request may be sent twice when it may have acted on the first.
        bool may_resend() const {
            return !resent && reused && is_idempotent(transfer->request.method) && !may_have_answered();
        }
    };

    // Holds the engine's lock for one call into libcurl and what it sets off, then wakes the tasks whose
    // transfers changed: outside the lock, and once per transfer, so that a small reply (head, body and
    // end in one read) costs one wake-up.
    class Pass {
      public:
        explicit Pass(Impl& engine) : engine_(engine), lock_(engine.mutex) {}
        ~Pass() {
            std::vector<std::shared_ptr<HttpTransfer>> woken;
            woken.swap(engine_.to_wake);
            for (const auto& transfer : woken) transfer->wake_queued = false;
            lock_.unlock();
            for (const auto& transfer : woken) transfer->changed.set();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

      private:
        Impl& engine_;
        std::unique_lock<std::mutex> lock_;
    };

    Impl(std::shared_ptr<const HttpEngineSettings> engine_settings, asio::any_io_executor io_executor)
        : settings(std::move(engine_settings)), executor(std::move(io_executor)) {}

    const std::shared_ptr<const HttpEngineSettings> settings;
    const asio::any_io_executor executor;

    std::mutex mutex;
    // Everything below is guarded by mutex; libcurl's callbacks run inside calls made under it.
    bool stopped = false;
    CURLM* multi = nullptr;
    Slist connect_to;
    std::optional<asio::steady_timer> timer;
    // Tells a timer wait that completed late from the one libcurl asked for last.
    std::uint64_t timer_generation = 0;
    // libcurl asked for its time-outs to run at once: done before the current call returns to asio.
    bool timeout_due = false;
    // The watches on the sockets libcurl waits for, by the number libcurl knows each by.
    std::unordered_map<curl_socket_t, std::shared_ptr<CurlSocket>> sockets;
    // The sockets of connections opened for libcurl and not yet closed at its request; their addresses
    // once they were first needed (they stay as they are once connected).
    struct ConnectionSocket {
        SocketIdentity identity;
        std::optional<ConnectionEnds> ends;
    };
    std::unordered_map<curl_socket_t, ConnectionSocket> connection_sockets;
    std::unordered_map<HttpTransfer*, std::unique_ptr<Active>> active;
    std::vector<CURL*> idle_easy;
    // Transfers whose waiters are to be woken when the current pass ends.
    std::vector<std::shared_ptr<HttpTransfer>> to_wake;
    // Numbers each sending (Active::serial).
    std::uint64_t sendings = 0;

    // What could not be set up, if anything.
    std::optional<std::string> open() {
        if (!init_curl_once()) return "curl_global_init failed";
        for (const auto& entry : settings->connect_to) {
            if (!append(connect_to, entry)) return "out of memory";
        }
        multi = curl_multi_init();
        if (multi == nullptr) return "curl_multi_init failed";
        void* self = this;
        if (curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &on_socket) != CURLM_OK ||
            curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, self) != CURLM_OK ||
            curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &on_timer) != CURLM_OK ||
            curl_multi_setopt(multi, CURLMOPT_TIMERDATA, self) != CURLM_OK) {
            curl_multi_cleanup(multi);
            multi = nullptr;
            return "curl_multi_setopt failed";
        }
        timer.emplace(executor);
        return std::nullopt;
    }

    void wake_later(HttpTransfer& transfer, const std::shared_ptr<HttpTransfer>& owner) {
        if (transfer.wake_queued) return;
        transfer.wake_queued = true;
        to_wake.push_back(owner);
    }
    void wake_later(Active& entry) { wake_later(*entry.transfer, entry.transfer); }

    void fail_transfer(const std::shared_ptr<HttpTransfer>& transfer, TransportError error) {
        {
            std::lock_guard lock(transfer->mutex);
            if (!transfer->failure && !transfer->complete) transfer->failure = std::move(error);
        }
        wake_later(*transfer, transfer);
    }

    // Runs the time-outs libcurl asked to run at once and hands finished transfers over. After every
    // call into libcurl.
    void settle() {
        int running = 0;
        do {
            while (timeout_due) {
                timeout_due = false;
                curl_multi_socket_action(multi, CURL_SOCKET_TIMEOUT, 0, &running);
            }
            collect_finished();
        } while (timeout_due);
    }

    // ---- libcurl's sockets and timer on asio

    static int on_socket(CURL*, curl_socket_t handle, int what, void* user, void*) {
        return static_cast<Impl*>(user)->watch(handle, what);
    }

    int watch(curl_socket_t handle, int what) {
        auto found = sockets.find(handle);
        // When a request's time runs out while its connection is being made, libcurl 7.88 closes that
        // socket by itself and only then says to stop watching it: by then the number may name another
        // socket or file, so the watch lets go of its own duplicate and never touches the number. A
        // watch found under a number that names another socket was left behind the same way.
        if (found != sockets.end() && !found->second->is_current()) {
            found->second->release();
            sockets.erase(found);
            found = sockets.end();
        }
        // A pooled connection that libcurl stops watching keeps its watch for the next request on it.
        if (what == CURL_POLL_REMOVE) {
            if (found != sockets.end()) found->second->stop_waiting();
            return 0;
        }
        std::shared_ptr<CurlSocket> socket;
        if (found != sockets.end()) {
            socket = found->second;
        } else {
            std::error_code error;
            socket = CurlSocket::watch(executor, handle, error);
            if (!socket) return -1;
            sockets.emplace(handle, socket);
        }
        socket->wanted = what;
        arm(socket);
        return 0;
    }

    // Lets go of the watch under a number, if any. Only the watch's own duplicate closes.
    void forget_watch(curl_socket_t handle) {
        const auto found = sockets.find(handle);
        if (found == sockets.end()) return;
        found->second->release();
        sockets.erase(found);
    }

    // Starts the waits that libcurl wants and that are not pending yet. asio's reactor checks the
    // socket's state when a wait starts, so readiness that came before the wait is not lost.
    void arm(const std::shared_ptr<CurlSocket>& socket) {
        if ((socket->wanted & CURL_POLL_IN) != 0 && !socket->waiting_to_read) {
            socket->waiting_to_read = true;
            wait(socket, true);
        }
        if ((socket->wanted & CURL_POLL_OUT) != 0 && !socket->waiting_to_write) {
            socket->waiting_to_write = true;
            wait(socket, false);
        }
    }

    void wait(const std::shared_ptr<CurlSocket>& socket, bool readable) {
        socket->async_wait(readable, [engine = weak_from_this(), watched = std::weak_ptr(socket),
                                      readable](std::error_code error) {
            if (const auto self = engine.lock()) self->on_ready(watched, readable, error);
        });
    }

    void on_ready(const std::weak_ptr<CurlSocket>& watched, bool readable, std::error_code error) {
        Pass pass(*this);
        const auto socket = watched.lock();
        if (!socket || stopped) return;
        (readable ? socket->waiting_to_read : socket->waiting_to_write) = false;
        if (error == asio::error::operation_aborted) {
            // libcurl may have wanted this again since the wait was ended, while it still looked pending.
            if (is_watched(socket)) arm(socket);
            return;
        }
        if ((socket->wanted & (readable ? CURL_POLL_IN : CURL_POLL_OUT)) == 0) return;
        int events = readable ? CURL_CSELECT_IN : CURL_CSELECT_OUT;
        if (error) events |= CURL_CSELECT_ERR;
        int running = 0;
        curl_multi_socket_action(multi, socket->handle(), events, &running);
        settle();
        // libcurl only reports changes: a socket it still reads from needs its wait started again. Not
        // after an error, which would only come back at once; libcurl ends such a transfer itself.
        if (!error && is_watched(socket)) arm(socket);
    }

    bool is_watched(const std::shared_ptr<CurlSocket>& socket) const {
        const auto found = sockets.find(socket->handle());
        return found != sockets.end() && found->second == socket;
    }

    static curl_socket_t on_open_socket(void* user, curlsocktype purpose, curl_sockaddr* address) {
        auto& self = *static_cast<Impl*>(user);
        if (purpose != CURLSOCKTYPE_IPCXN || address->socktype != SOCK_STREAM) return CURL_SOCKET_BAD;
        const curl_socket_t handle = open_connection_socket(address->family, address->protocol);
        if (handle == CURL_SOCKET_BAD) return CURL_SOCKET_BAD;
        // The number was free, so a watch still under it was left behind by a socket that libcurl
        // closed by itself: it is let go of, and the new socket is not touched.
        self.forget_watch(handle);
        if (const auto identity = identity_of(handle))
            self.connection_sockets[handle] = {*identity, std::nullopt};
        return handle;
    }

    // The one place where a socket of libcurl's is closed: at libcurl's request.
    static int on_close_socket(void* user, curl_socket_t handle) {
        auto& self = *static_cast<Impl*>(user);
        self.forget_watch(handle);
        self.connection_sockets.erase(handle);
        self.count_before_close(handle);
        close_connection_socket(handle);
        return 0;
    }

    // Whether a reply began on the connection of a request that went out on it, counted before it
    // closes: libcurl closes it before it decides on sending the request again.
    void count_before_close(curl_socket_t handle) {
        const auto identity = identity_of(handle);
        for (auto& [key, entry] : active) {
            auto& sent = entry->sent_on;
            if (!sent || sent->closed || sent->handle != handle || identity != sent->identity) continue;
            const auto received = sent->received();
            sent->closed = true;
            sent->answered = !received || *received != sent->received_before;
        }
    }

    // Finds the pooled connection that the request goes out on and counts what came in on it so far:
    // over TLS the records of the connection's SSL, which libcurl gives for the transfer's connection.
    void note_connection(Active& entry, std::string_view local_ip, int local_port, std::string_view peer_ip,
                         int peer_port) {
        const ConnectionEnds wanted{std::string(local_ip), local_port, std::string(peer_ip), peer_port};
        for (auto& [handle, known] : connection_sockets) {
            if (!known.ends) known.ends = ends_of(handle);
            if (known.ends != wanted || identity_of(handle) != known.identity) continue;
            Active::SentOn sent;
            sent.handle = handle;
            sent.identity = known.identity;
            if (entry.transfer->scheme == UrlScheme::https) {
                sent.tls = tls_records_of(entry.easy);
                if (!sent.tls) return;
            }
            if (const auto received = sent.received()) {
                sent.received_before = *received;
                entry.sent_on = std::move(sent);
            }
            return;
        }
    }

    static int on_timer(CURLM*, long timeout_ms, void* user) {
        static_cast<Impl*>(user)->set_timer(timeout_ms);
        return 0;
    }

    void set_timer(long timeout_ms) {
        const std::uint64_t generation = ++timer_generation;
        if (timeout_ms < 0) {
            timer->cancel();
            return;
        }
        if (timeout_ms == 0) {
            timer->cancel();
            timeout_due = true;
            return;
        }
        timer->expires_after(std::chrono::milliseconds(timeout_ms));
        timer->async_wait([engine = weak_from_this(), generation](std::error_code error) {
            if (error == asio::error::operation_aborted) return;
            if (const auto self = engine.lock()) self->on_timer_expired(generation);
        });
    }

    void on_timer_expired(std::uint64_t generation) {
        Pass pass(*this);
        if (stopped || generation != timer_generation) return;
        timeout_due = true;
        settle();
    }

    // ---- transfers

    void begin(const std::shared_ptr<HttpTransfer>& transfer) {
        const auto now = std::chrono::steady_clock::now();
        auto until = now + settings->total_timeout;
        if (const auto& deadline = transfer->request.deadline) {
            if (*deadline <= now) {
                fail_transfer(transfer,
                              {TransportErrorKind::sending_request, "deadline passed before sending", true});
                return;
            }
            until = std::min(until, *deadline);
        }
        send(transfer, until, false);
    }

    // One sending of the request, the second on a connection of its own.
    void send(const std::shared_ptr<HttpTransfer>& transfer, std::chrono::steady_clock::time_point until,
              bool again) {
        {
            std::lock_guard lock(transfer->mutex);
            if (transfer->abandoned) return;
        }
        const auto timeout =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // libcurl takes a time-out of 0 for none at all.
        if (timeout <= std::chrono::milliseconds::zero()) {
            fail_transfer(transfer,
                          {TransportErrorKind::sending_request, "deadline passed before sending", true});
            return;
        }
        auto entry = std::make_unique<Active>();
        entry->engine = this;
        entry->transfer = transfer;
        entry->until = until;
        entry->resent = again;
        entry->easy = take_easy();
        if (entry->easy == nullptr) {
            fail_transfer(transfer, {TransportErrorKind::other, "curl_easy_init failed"});
            return;
        }
        if (const CURLcode code = configure(*entry, timeout); code != CURLE_OK) {
            put_back_easy(entry->easy);
            fail_transfer(transfer, {TransportErrorKind::building_request, curl_easy_strerror(code)});
            return;
        }
        if (curl_multi_add_handle(multi, entry->easy) != CURLM_OK) {
            put_back_easy(entry->easy);
            fail_transfer(transfer, {TransportErrorKind::other, "curl_multi_add_handle failed"});
            return;
        }
        watch_time(*entry);
        active.emplace(transfer.get(), std::move(entry));
    }

    void watch_time(Active& entry) {
        entry.serial = ++sendings;
        entry.time_up.emplace(executor, entry.until);
        entry.time_up->async_wait([engine = weak_from_this(), key = entry.transfer.get(),
                                   serial = entry.serial](std::error_code error) {
            if (error == asio::error::operation_aborted) return;
            if (const auto self = engine.lock()) self->on_time_up(key, serial);
        });
    }

    // The request's time ran out, whoever sent it last: it fails as libcurl's own time-out would.
    void on_time_up(HttpTransfer* key, std::uint64_t serial) {
        Pass pass(*this);
        if (stopped) return;
        const auto found = active.find(key);
        if (found == active.end() || found->second->serial != serial) return;
        Active& entry = *found->second;
        fail_transfer(entry.transfer,
                      TransportError(entry.head_published ? TransportErrorKind::reading_body
                                                          : TransportErrorKind::sending_request,
                                     "the request's time ran out", true));
        release(entry);
        settle();
    }

    CURL* take_easy() {
        if (idle_easy.empty()) return curl_easy_init();
        CURL* easy = idle_easy.back();
        idle_easy.pop_back();
        return easy;
    }

    // A reset handle forgets every option of its last request; connections stay in the multi's pool.
    void put_back_easy(CURL* easy) {
        if (idle_easy.size() < kIdleEasyHandles) {
            curl_easy_reset(easy);
            idle_easy.push_back(easy);
        } else {
            curl_easy_cleanup(easy);
        }
    }

    CURLcode configure(Active& entry, std::chrono::milliseconds timeout) {
        CURL* easy = entry.easy;
        CURLcode result = set_request_options(easy, entry.transfer->request, entry.transfer->scheme,
                                              *settings, connect_to.get(), timeout, entry.headers);
        const auto set = [&](CURLoption option, auto value) {
            if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
        };
        void* self = this;
        set(CURLOPT_PRIVATE, static_cast<void*>(&entry));
        set(CURLOPT_ERRORBUFFER, entry.error.data());
        set(CURLOPT_HEADERFUNCTION, &on_header);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&entry));
        set(CURLOPT_WRITEFUNCTION, &on_body);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&entry));
        set(CURLOPT_PREREQFUNCTION, &on_before_send);
        set(CURLOPT_PREREQDATA, static_cast<void*>(&entry));
        set(CURLOPT_OPENSOCKETFUNCTION, &on_open_socket);
        set(CURLOPT_OPENSOCKETDATA, self);
        set(CURLOPT_CLOSESOCKETFUNCTION, &on_close_socket);
        set(CURLOPT_CLOSESOCKETDATA, self);
        set(CURLOPT_SSL_CTX_FUNCTION, &count_tls_records);
        if (entry.resent) set(CURLOPT_FRESH_CONNECT, 1L);
        return result;
    }

    // Called before each time libcurl sends the request, its own repeats included. libcurl repeats a
    // request whose pooled connection died before any reply byte, as many as five times and on whatever
    // connection the pool gives next. One repeat goes ahead when it may (Active::may_resend) and libcurl
    // made a connection for it; any other is refused, and finish() sends the request once more itself
    // on a fresh connection when it may.
    static int on_before_send(void* user, char* peer_ip, char* local_ip, int peer_port, int local_port) {
        auto& entry = *static_cast<Active*>(user);
        long connects = 0;
        if (curl_easy_getinfo(entry.easy, CURLINFO_NUM_CONNECTS, &connects) != CURLE_OK) connects = -1;
        if (++entry.sends == 1) {
            entry.reused = connects == 0;
            if (entry.reused && is_idempotent(entry.transfer->request.method)) {
                entry.engine->note_connection(entry, local_ip, local_port, peer_ip, peer_port);
            }
            return CURL_PREREQFUNC_OK;
        }
        if (entry.may_resend() && connects > 0) {
            entry.resent = true;
            return CURL_PREREQFUNC_OK;
        }
        entry.repeat_refused = true;
        return CURL_PREREQFUNC_ABORT;
    }

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
        auto& entry = *static_cast<Active*>(user);
        const std::size_t length = size * count;
        entry.replied = true;
        entry.engine->take_header_line(entry, std::string_view(data, length));
        return length;
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto& entry = *static_cast<Active*>(user);
        const std::size_t length = size * count;
        entry.replied = true;
        HttpTransfer& transfer = *entry.transfer;
        {
            std::lock_guard lock(transfer.mutex);
            if (transfer.abandoned) return length;  // the release follows
            if (!transfer.received.empty() && transfer.received.size() + length > kPauseThreshold) {
                transfer.paused = true;
                return CURL_WRITEFUNC_PAUSE;  // libcurl keeps this piece and hands it over again on resume
            }
            transfer.received.append(data, length);
        }
        entry.engine->wake_later(entry);
        return length;
    }

    void take_header_line(Active& entry, std::string_view raw) {
        if (entry.head_published) return;  // trailers of a chunked body
        const std::string_view line = trim_header_text(raw);
        if (raw.rfind("HTTP/", 0) == 0) {
            entry.head_lines.clear();
            return;
        }
        if (line.empty()) {
            long status = 0;
            curl_easy_getinfo(entry.easy, CURLINFO_RESPONSE_CODE, &status);
            if (status < 200 || status > 999) {
                entry.head_lines.clear();  // an interim reply; the final head follows
                return;
            }
            publish_head(entry, static_cast<std::uint16_t>(status));
            return;
        }
        if (raw.front() == ' ' || raw.front() == '\t') {
            // An obsolete folded continuation of the previous header's value.
            if (!entry.head_lines.empty()) entry.head_lines.back().value.append(" ").append(line);
            return;
        }
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return;
        entry.head_lines.push_back({std::string(trim_header_text(line.substr(0, colon))),
                                    std::string(trim_header_text(line.substr(colon + 1)))});
    }

    void publish_head(Active& entry, std::uint16_t status) {
        entry.head_published = true;
        HttpResponseHead head;
        head.status = status;
        head.content_length = announced_length(entry.transfer->request.method, status, entry.head_lines);
        head.headers = std::move(entry.head_lines);
        {
            std::lock_guard lock(entry.transfer->mutex);
            entry.transfer->head = std::move(head);
        }
        wake_later(entry);
    }

    void collect_finished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const CURLcode code = message->data.result;
            void* user = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
            finish(*static_cast<Active*>(user), code);
        }
    }

    // Whether the failed transfer was the keep-alive race: libcurl itself took the failure for one when
    // it tried to repeat the request; without that, a connection that failed or closed while the reply
    // was awaited. A time-out is not: the request's time is spent.
    static bool lost_to_closed_connection(const Active& entry, CURLcode code) {
        if (entry.repeat_refused) return true;
        return code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING;
    }

    // Sends the request again on a fresh connection, when it may go out once more and has time left.
    bool resend(Active& entry, CURLcode code) {
        if (code == CURLE_OK || !entry.may_resend() || !lost_to_closed_connection(entry, code)) return false;
        if (entry.until <= std::chrono::steady_clock::now()) return false;
        const std::shared_ptr<HttpTransfer> transfer = entry.transfer;
        const auto until = entry.until;
        release(entry);
        send(transfer, until, true);
        return true;
    }

    void finish(Active& entry, CURLcode code) {
        if (resend(entry, code)) return;
        HttpTransfer& transfer = *entry.transfer;
        {
            std::lock_guard lock(transfer.mutex);
            // After our own abort libcurl reports a write error or an abort by callback: that is no
            // failure of the network, and nobody waits for the outcome any more.
            if (!transfer.abandoned) {
                if (entry.repeat_refused) {
                    transfer.failure = TransportError(
                        TransportErrorKind::sending_request,
                        entry.sent_on && entry.sent_on->answered
                            ? "the connection closed after bytes came back on it; the request is not sent "
                              "again"
                            : "the connection closed before any reply; the request is not sent again");
                } else if (code != CURLE_OK) {
                    transfer.failure = classify(code, entry.head_published, entry.error.data());
                } else if (!entry.head_published) {
                    transfer.failure = TransportError(TransportErrorKind::other, "the reply had no head");
                } else {
                    transfer.complete = true;
                }
            }
        }
        wake_later(entry);
        release(entry);
    }

    // Ends the transfer on our side: a connection in mid-transfer is closed, a finished one goes back
    // to the pool.
    void release(Active& entry) {
        curl_multi_remove_handle(multi, entry.easy);
        put_back_easy(entry.easy);
        active.erase(entry.transfer.get());
    }

    void shut_down() {
        stopped = true;
        while (!active.empty()) {
            Active& entry = *active.begin()->second;
            fail_transfer(entry.transfer, stopped_error());
            release(entry);
        }
        for (CURL* easy : idle_easy) curl_easy_cleanup(easy);
        idle_easy.clear();
        // Closes the pooled connections through on_close_socket.
        curl_multi_cleanup(multi);
        multi = nullptr;
        connect_to.reset();
        // What is still watched was closed by libcurl by itself: only the watches' own duplicates close.
        for (auto& [handle, socket] : sockets) socket->release();
        sockets.clear();
        connection_sockets.clear();
        // The context may go away after this: no asio object of ours may outlive the stop.
        timer.reset();
    }
};

HttpEngine::HttpEngine(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpEngine::~HttpEngine() {
    stop();
}

Result<std::shared_ptr<HttpEngine>, std::string> HttpEngine::start(
    std::shared_ptr<const HttpEngineSettings> settings, asio::any_io_executor executor) {
    auto impl = std::make_shared<Impl>(std::move(settings), std::move(executor));
    if (auto problem = impl->open()) return fail(std::move(*problem));
    return std::shared_ptr<HttpEngine>(new HttpEngine(std::move(impl)));
}

void HttpEngine::submit(const std::shared_ptr<HttpTransfer>& transfer) {
    Impl::Pass pass(*impl_);
    if (impl_->stopped) {
        impl_->fail_transfer(transfer, stopped_error());
        return;
    }
    impl_->begin(transfer);
    impl_->settle();
}

void HttpEngine::abandon(const std::shared_ptr<HttpTransfer>& transfer) {
    {
        std::lock_guard lock(transfer->mutex);
        if (transfer->abandoned) return;
        transfer->abandoned = true;
        std::string().swap(transfer->received);
    }
    Impl::Pass pass(*impl_);
    if (impl_->stopped) return;
    const auto found = impl_->active.find(transfer.get());
    if (found == impl_->active.end()) return;
    impl_->release(*found->second);
    impl_->settle();
}

void HttpEngine::resume(const std::shared_ptr<HttpTransfer>& transfer) {
    Impl::Pass pass(*impl_);
    if (impl_->stopped) return;
    const auto found = impl_->active.find(transfer.get());
    if (found == impl_->active.end()) return;
    curl_easy_pause(found->second->easy, CURLPAUSE_CONT);  // may deliver held body bytes at once
    impl_->settle();
}

void HttpEngine::stop() {
    Impl::Pass pass(*impl_);
    if (!impl_->stopped) impl_->shut_down();
}

}  // namespace velka::net
