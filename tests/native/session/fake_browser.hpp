#pragma once
// The browser of the sign-in tests, injected as the opener. Each open() is a visit on a thread of its
// own: it goes straight to the launcher's callback with a code (or a refusal), or through a sign-in page
// server that redirects there, or does nothing at all, as the test asks. Only loopback addresses are
// ever contacted.

#include "formats/url.hpp"
#include "platform/opener.hpp"
#include "raw_client.hpp"
#include "session/reply_pages.hpp"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velka::session::testing {

struct HttpReply {
    int status = 0;
    std::string location;
    std::string body;
    bool answered = false;
};

// One GET with "Connection: close" to an http://127.0.0.1:<port> URL. `track` is told of the connection
// while it is open (with nullptr once it is closed), so that its owner can abort it.
inline HttpReply http_get(const std::string& url_text, const std::function<void(RawClient*)>& track = {}) {
    HttpReply reply;
    auto url = net::parse_url(url_text);
    if (!url || url->scheme() != "http" || url->hostname() != "127.0.0.1" || !url->port()) return reply;
    RawClient client(*url->port());
    if (!client.connected()) return reply;
    if (track) track(&client);
    struct Untrack {
        const std::function<void(RawClient*)>& track;
        ~Untrack() {
            if (track) track(nullptr);
        }
    } untrack{track};
    std::string target = url->path();
    if (url->query()) target += "?" + *url->query();
    client.send("GET " + target + " HTTP/1.1\r\nHost: " + url->host() + "\r\nConnection: close\r\n\r\n");
    const auto received = client.read_all();
    const auto head_end = received.bytes.find("\r\n\r\n");
    if (head_end == std::string::npos) return reply;
    const std::string head = received.bytes.substr(0, head_end);
    reply.answered = true;
    reply.status = std::stoi(head.substr(9, 3));
    reply.body = received.bytes.substr(head_end + 4);
    for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
        const std::string line = head.substr(at + 2, head.find("\r\n", at + 2) - at - 2);
        if (line.size() > 9 && (line.rfind("Location: ", 0) == 0 || line.rfind("location: ", 0) == 0)) {
            reply.location = line.substr(10);
        }
    }
    return reply;
}

// The page a browser got, by name, so that a failure reads as one word instead of two pages of HTML.
inline std::string page_name(std::string_view page) {
    if (page == SIGNED_IN_PAGE) return "signed in";
    if (page == NOT_COMPLETED_PAGE) return "not completed";
    if (page == CANCELLED_PAGE) return "cancelled";
    if (page == BAD_REQUEST_PAGE) return "bad request";
    return "other page";
}

inline std::vector<std::string> page_names(const std::vector<std::string>& pages) {
    std::vector<std::string> names;
    for (const auto& page : pages) names.push_back(page_name(page));
    return names;
}

class FakeBrowser final : public platform::Opener {
  public:
    enum class Behaviour {
        bring_code,    // calls the redirect URI with `code` and the state of the opened address
        bring_denial,  // calls it with error=access_denied
        stay_idle,     // the user never acts
        fail_to_open,  // the system cannot start a browser
        visit_page,    // opens the address itself (a sign-in page server) and follows its redirect
    };

    explicit FakeBrowser(Behaviour behaviour = Behaviour::bring_code) : behaviour_(behaviour) {}
    // Visits still waiting for the launcher (whose runtime has stopped) are aborted.
    ~FakeBrowser() override {
        release();
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
            for (RawClient* connection : connections_) connection->shutdown_both();
        }
        for (auto& visit : visits_) visit.join();
    }

    void set_behaviour(Behaviour behaviour) {
        std::lock_guard lock(mutex_);
        behaviour_ = behaviour;
    }
    void set_code(std::string code) {
        std::lock_guard lock(mutex_);
        code_ = std::move(code);
    }
    // open() blocks until release(), as a slow system would while it starts the browser.
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    // Called on the visit's thread with the page the launcher answered, when it answered.
    void on_page(std::function<void(const std::string&)> observer) {
        std::lock_guard lock(mutex_);
        observer_ = std::move(observer);
    }

    Result<Ok, std::string> open(const std::string& uri) override {
        std::unique_lock lock(mutex_);
        opened_.push_back(uri);
        ++open_calls_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        if (behaviour_ == Behaviour::fail_to_open) return fail(std::string("no browser"));
        if (behaviour_ != Behaviour::stay_idle) {
            visits_.emplace_back(
                [this, uri, behaviour = behaviour_, code = code_] { visit(uri, behaviour, code); });
        }
        return Ok{};
    }

    std::vector<std::string> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    // Waits (with a guard) until open() has been called `count` times in all.
    bool wait_for_open(int count = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return open_calls_ >= count; });
    }
    // The pages the launcher answered, in order; waits (with a guard) for `count` of them.
    std::vector<std::string> pages(std::size_t count = 1) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(40), [&] { return pages_.size() >= count; });
        return pages_;
    }

    // The redirect URI and state in an opened sign-in address.
    static std::pair<std::string, std::string> callback_of(const std::string& uri) {
        std::string redirect, state;
        if (auto url = net::parse_url(uri)) {
            for (const auto& pair : url->search_params()) {
                if (pair.name == "redirect_uri") redirect = pair.value;
                if (pair.name == "state") state = pair.value;
            }
        }
        return {redirect, state};
    }

  private:
    // Keeps the set of open connections; one opened after the browser began closing is aborted at once.
    void track(std::thread::id visit, RawClient* connection) {
        std::lock_guard lock(mutex_);
        if (connection == nullptr) {
            connections_by_visit_.erase(visit);
        } else {
            connections_by_visit_[visit] = connection;
            if (closing_) connection->shutdown_both();
        }
        connections_.clear();
        for (const auto& [id, open] : connections_by_visit_) connections_.push_back(open);
    }

    void visit(const std::string& uri, Behaviour behaviour, const std::string& code) {
        const auto self = std::this_thread::get_id();
        const std::function<void(RawClient*)> tracker = [this, self](RawClient* c) { track(self, c); };
        std::string callback;
        if (behaviour == Behaviour::visit_page) {
            const HttpReply page = http_get(uri, tracker);
            if (page.status < 300 || page.status > 399) return;
            callback = page.location;
        } else {
            const auto [redirect, state] = callback_of(uri);
            callback = redirect +
                       (behaviour == Behaviour::bring_denial ? "?error=access_denied" : "?code=" + code) +
                       "&state=" + state;
        }
        const HttpReply answer = http_get(callback, tracker);
        if (!answer.answered) return;
        std::function<void(const std::string&)> observer;
        {
            std::lock_guard lock(mutex_);
            observer = observer_;
        }
        // The observer sees the page before pages() can return it.
        if (observer) observer(answer.body);
        std::lock_guard lock(mutex_);
        pages_.push_back(answer.body);
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Behaviour behaviour_;
    std::string code_ = "the-code";
    bool held_ = false;
    int open_calls_ = 0;
    std::vector<std::string> opened_;
    std::vector<std::string> pages_;
    std::function<void(const std::string&)> observer_;
    std::vector<std::thread> visits_;
    bool closing_ = false;
    std::map<std::thread::id, RawClient*> connections_by_visit_;
    std::vector<RawClient*> connections_;
};

}  // namespace velka::session::testing
