#include "net/http_engine.hpp"

#include "net/curl_global.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace velka::net {

namespace {

// How much received body may wait for the reader before the transfer pauses: bounds the memory of a
// reply that arrives faster than its reader takes it.
constexpr std::size_t kPauseThreshold = 256 * 1024;
// Upper bound of one wait for socket activity; commands and libcurl's own timers wake it earlier.
constexpr int kPollLimitMs = 1000;
// Finished easy handles kept for reuse: creating one per request costs large allocations.
constexpr std::size_t kIdleEasyHandles = 32;

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The body length the head announces exactly, when it does.
std::optional<std::uint64_t> announced_length(std::string_view method, std::uint16_t status,
                                              const std::vector<HttpHeader>& headers) {
    if (method == "HEAD" || status == 204 || status == 304) return 0;
    std::optional<std::uint64_t> length;
    for (const auto& header : headers) {
        if (equals_ignoring_case(header.name, "transfer-encoding")) return std::nullopt;
        if (!equals_ignoring_case(header.name, "content-length")) continue;
        std::uint64_t value = 0;
        const char* first = header.value.data();
        const char* last = first + header.value.size();
        const auto [end, error] = std::from_chars(first, last, value);
        if (first == last || error != std::errc{} || end != last) return std::nullopt;
        if (length && *length != value) return std::nullopt;
        length = value;
    }
    return length;
}

TransportError classify(CURLcode code, bool head_received, const char* detail) {
    TransportErrorKind kind =
        head_received ? TransportErrorKind::reading_body : TransportErrorKind::sending_request;
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_NOT_BUILT_IN:
            kind = TransportErrorKind::building_request;
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            kind = TransportErrorKind::following_redirect;
            break;
        case CURLE_HTTP_RETURNED_ERROR:
            kind = TransportErrorKind::error_status;
            break;
        case CURLE_BAD_CONTENT_ENCODING:
            kind = TransportErrorKind::decoding_body;
            break;
        default:
            break;
    }
    std::string text = detail != nullptr && detail[0] != '\0' ? detail : curl_easy_strerror(code);
    return {kind, std::move(text), code == CURLE_OPERATION_TIMEDOUT};
}

void fail_transfer(HttpTransfer& transfer, TransportError error) {
    {
        std::lock_guard lock(transfer.mutex);
        if (!transfer.failure && !transfer.complete) transfer.failure = std::move(error);
    }
    transfer.changed.set();
}

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistFree>;

bool append(Slist& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) return false;
    static_cast<void>(list.release());
    list.reset(grown);
    return true;
}

}  // namespace

struct HttpEngine::Impl {
    // One transfer on the engine's thread.
    struct Active {
        Impl* engine = nullptr;
        CURL* easy = nullptr;
        Slist headers;
        std::shared_ptr<HttpTransfer> transfer;
        std::vector<HttpHeader> head_lines;
        bool head_published = false;
        std::array<char, CURL_ERROR_SIZE> error{};
    };

    enum class Op { submit, abandon, resume };
    struct Command {
        Op op;
        std::shared_ptr<HttpTransfer> transfer;
    };

    explicit Impl(HttpEngineSettings engine_settings) : settings(std::move(engine_settings)) {}

    HttpEngineSettings settings;
    CURLM* multi = nullptr;
    Slist connect_to;
    std::thread thread;

    std::mutex queue_mutex;
    std::vector<Command> queue;  // guarded by queue_mutex
    bool stopping = false;       // guarded by queue_mutex
    // Guarded by queue_mutex: the thread waits (or is about to) in curl_multi_poll, so a new command
    // must wake it. While it is busy it finds the command itself before waiting again.
    bool sleeping = false;

    // Engine thread only.
    std::unordered_map<HttpTransfer*, std::unique_ptr<Active>> active;
    std::vector<CURL*> idle_easy;
    // Transfers whose state changed during this pass of the loop. Their waiters are woken once at the
    // end of the pass, so that a small reply (head, body and end in one read) costs one wake-up.
    std::vector<std::shared_ptr<HttpTransfer>> to_wake;

    void wake_later(Active& entry) {
        if (entry.transfer->wake_queued) return;
        entry.transfer->wake_queued = true;
        to_wake.push_back(entry.transfer);
    }

    void wake_all() {
        for (const auto& transfer : to_wake) {
            transfer->wake_queued = false;
            transfer->changed.set();
        }
        to_wake.clear();
    }

    void enqueue(Op op, const std::shared_ptr<HttpTransfer>& transfer) {
        std::lock_guard lock(queue_mutex);
        if (stopping) {
            if (op == Op::submit)
                fail_transfer(*transfer, {TransportErrorKind::other, "the HTTP client has stopped"});
            return;
        }
        queue.push_back({op, transfer});
        if (sleeping) {
            sleeping = false;
            // Under the lock: the thread cannot have cleaned the multi handle up before it saw `stopping`.
            curl_multi_wakeup(multi);
        }
    }

    void run() {
        std::vector<Command> batch;
        for (;;) {
            {
                std::lock_guard lock(queue_mutex);
                sleeping = false;
                if (stopping) break;
                batch.swap(queue);
            }
            for (auto& command : batch) execute(command);
            batch.clear();
            int running = 0;
            curl_multi_perform(multi, &running);
            collect_finished();
            wake_all();
            {
                std::lock_guard lock(queue_mutex);
                if (stopping) break;
                if (!queue.empty()) continue;
                sleeping = true;
            }
            curl_multi_poll(multi, nullptr, 0, kPollLimitMs, nullptr);
        }
        shut_down();
    }

    void execute(const Command& command) {
        if (command.op == Op::submit) {
            begin(command.transfer);
            return;
        }
        const auto found = active.find(command.transfer.get());
        if (found == active.end()) return;
        Active& entry = *found->second;
        if (command.op == Op::abandon) {
            release(entry);
        } else {
            curl_easy_pause(entry.easy, CURLPAUSE_CONT);  // may deliver held body bytes at once
        }
    }

    void begin(const std::shared_ptr<HttpTransfer>& transfer) {
        {
            std::lock_guard lock(transfer->mutex);
            if (transfer->abandoned) return;
        }
        auto timeout = settings.total_timeout;
        if (const auto& deadline = transfer->request.deadline) {
            const auto left = *deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero()) {
                fail_transfer(*transfer,
                              {TransportErrorKind::sending_request, "deadline passed before sending", true});
                return;
            }
            timeout = std::min(timeout, std::chrono::ceil<std::chrono::milliseconds>(left));
        }
        auto entry = std::make_unique<Active>();
        entry->engine = this;
        entry->transfer = transfer;
        entry->easy = take_easy();
        if (entry->easy == nullptr) {
            fail_transfer(*transfer, {TransportErrorKind::other, "curl_easy_init failed"});
            return;
        }
        if (const CURLcode code = configure(*entry, timeout); code != CURLE_OK) {
            put_back_easy(entry->easy);
            fail_transfer(*transfer, {TransportErrorKind::building_request, curl_easy_strerror(code)});
            return;
        }
        if (curl_multi_add_handle(multi, entry->easy) != CURLM_OK) {
            put_back_easy(entry->easy);
            fail_transfer(*transfer, {TransportErrorKind::other, "curl_multi_add_handle failed"});
            return;
        }
        active.emplace(transfer.get(), std::move(entry));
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
        const HttpRequest& request = entry.transfer->request;
        CURLcode result = CURLE_OK;
        const auto set = [&](CURLoption option, auto value) {
            if (result == CURLE_OK) result = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_PRIVATE, static_cast<void*>(&entry));
        set(CURLOPT_ERRORBUFFER, entry.error.data());
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
        set(CURLOPT_USERAGENT, settings.user_agent.c_str());
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
        set(CURLOPT_MAXAGE_CONN, static_cast<long>(settings.idle_connection_lifetime.count()));
        set(CURLOPT_TCP_KEEPALIVE, 1L);
        set(CURLOPT_TCP_KEEPIDLE, static_cast<long>(settings.keepalive_idle.count()));
        if (settings.connect_timeout.count() > 0)
            set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connect_timeout.count()));
        if (settings.low_speed_bytes_per_second > 0 && settings.low_speed_period.count() > 0) {
            set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(settings.low_speed_bytes_per_second));
            set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.low_speed_period.count()));
        }
        set(CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        const HttpEnvironment& environment = settings.environment;
        if (!environment.ca_file.empty()) set(CURLOPT_CAINFO, environment.ca_file.c_str());
        if (!environment.ca_dir.empty()) set(CURLOPT_CAPATH, environment.ca_dir.c_str());
        // Always explicit, so that libcurl never consults the environment on its own: an empty proxy
        // means none.
        const std::string& proxy =
            entry.transfer->scheme == UrlScheme::https ? environment.https_proxy : environment.http_proxy;
        set(CURLOPT_PROXY, proxy.c_str());
        set(CURLOPT_NOPROXY, environment.no_proxy.c_str());
        set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (connect_to) set(CURLOPT_CONNECT_TO, connect_to.get());
        set(CURLOPT_HEADERFUNCTION, &on_header);
        set(CURLOPT_HEADERDATA, static_cast<void*>(&entry));
        set(CURLOPT_WRITEFUNCTION, &on_body);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&entry));

        if (request.body) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->bytes.size()));
            set(CURLOPT_POSTFIELDS, request.body->bytes.data());
            if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
        } else if (request.method == "GET") {
            set(CURLOPT_HTTPGET, 1L);
        } else if (request.method == "HEAD") {
            set(CURLOPT_NOBODY, 1L);
        } else if (request.method == "POST") {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
            set(CURLOPT_POSTFIELDS, "");
        } else {
            set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        if (result != CURLE_OK) return result;

        bool listed = true;
        for (const auto& header : request.headers) {
            // "Name;" is libcurl's way to send a header with an empty value ("Name:" would remove it).
            listed =
                listed && append(entry.headers, header.value.empty() ? header.name + ";"
                                                                     : header.name + ": " + header.value);
        }
        const bool posts = request.body || request.method == "POST";
        if (posts) {
            // libcurl would otherwise add its own form type and an "Expect: 100-continue" for large bodies.
            const bool typed = request.body && !request.body->content_type.empty();
            listed = listed && append(entry.headers, typed ? "Content-Type: " + request.body->content_type
                                                           : std::string("Content-Type:"));
            listed = listed && append(entry.headers, "Expect:");
        }
        if (!listed) return CURLE_OUT_OF_MEMORY;
        if (entry.headers) set(CURLOPT_HTTPHEADER, entry.headers.get());
        return result;
    }

    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
        auto& entry = *static_cast<Active*>(user);
        const std::size_t length = size * count;
        entry.engine->take_header_line(entry, std::string_view(data, length));
        return length;
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto& entry = *static_cast<Active*>(user);
        const std::size_t length = size * count;
        HttpTransfer& transfer = *entry.transfer;
        {
            std::lock_guard lock(transfer.mutex);
            if (transfer.abandoned) return length;  // the release command is on its way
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
        const std::string_view line = trim(raw);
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
        entry.head_lines.push_back(
            {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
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

    void finish(Active& entry, CURLcode code) {
        HttpTransfer& transfer = *entry.transfer;
        {
            std::lock_guard lock(transfer.mutex);
            // After our own abort libcurl reports a write error or an abort by callback: that is no
            // failure of the network, and nobody waits for the outcome any more.
            if (!transfer.abandoned) {
                if (code != CURLE_OK) {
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
        std::vector<Command> left;
        {
            std::lock_guard lock(queue_mutex);
            left.swap(queue);
        }
        for (const auto& command : left) {
            if (command.op == Op::submit) {
                fail_transfer(*command.transfer, {TransportErrorKind::other, "the HTTP client has stopped"});
            }
        }
        wake_all();
        while (!active.empty()) {
            Active& entry = *active.begin()->second;
            fail_transfer(*entry.transfer, {TransportErrorKind::other, "the HTTP client has stopped"});
            release(entry);
        }
        for (CURL* easy : idle_easy) curl_easy_cleanup(easy);
        idle_easy.clear();
        connect_to.reset();
        curl_multi_cleanup(multi);
        multi = nullptr;
    }
};

HttpEngine::HttpEngine(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpEngine::~HttpEngine() {
    stop();
}

Result<std::shared_ptr<HttpEngine>, std::string> HttpEngine::start(HttpEngineSettings settings) {
    if (!init_curl_once()) return fail(std::string("curl_global_init failed"));
    auto impl = std::make_unique<Impl>(std::move(settings));
    for (const auto& entry : impl->settings.connect_to) {
        if (!append(impl->connect_to, entry)) return fail(std::string("out of memory"));
    }
    impl->multi = curl_multi_init();
    if (impl->multi == nullptr) return fail(std::string("curl_multi_init failed"));
    std::shared_ptr<HttpEngine> engine(new HttpEngine(std::move(impl)));
    try {
        Impl* raw = engine->impl_.get();
        engine->impl_->thread = std::thread([raw] { raw->run(); });
    } catch (const std::system_error& error) {
        curl_multi_cleanup(engine->impl_->multi);
        engine->impl_->multi = nullptr;
        engine->impl_->stopping = true;
        return fail(std::string("cannot start the HTTP thread: ") + error.what());
    }
    return engine;
}

void HttpEngine::submit(const std::shared_ptr<HttpTransfer>& transfer) {
    impl_->enqueue(Impl::Op::submit, transfer);
}

void HttpEngine::abandon(const std::shared_ptr<HttpTransfer>& transfer) {
    {
        std::lock_guard lock(transfer->mutex);
        if (transfer->abandoned) return;
        transfer->abandoned = true;
        std::string().swap(transfer->received);
    }
    impl_->enqueue(Impl::Op::abandon, transfer);
}

void HttpEngine::resume(const std::shared_ptr<HttpTransfer>& transfer) {
    impl_->enqueue(Impl::Op::resume, transfer);
}

void HttpEngine::stop() {
    {
        std::lock_guard lock(impl_->queue_mutex);
        if (!impl_->stopping) {
            impl_->stopping = true;
            if (impl_->multi != nullptr) curl_multi_wakeup(impl_->multi);
        }
    }
    if (impl_->thread.joinable() && impl_->thread.get_id() != std::this_thread::get_id())
        impl_->thread.join();
}

}  // namespace velka::net
