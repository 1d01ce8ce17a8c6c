#pragma once
// The platform stand-in (tools/dev-platform, Node) as a child process on a free loopback port, for the
// tests that go through the real sign-in page and token endpoint. It ends with the test, whatever way the
// test ends (support/child_process.hpp).

#include "fake_browser.hpp"
#include "raw_client.hpp"
#include "support/child_process.hpp"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace velka::session::testing {

class StandIn {
  public:
    StandIn() {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        const std::string server = std::string(VELKA_REPO_DIR) + "/tools/dev-platform/server.mjs";
        process_ = velka::testing::ChildProcess::start({"node", server, "--port", "0"}, {.out = out[1]});
        ::close(out[1]);
        if (!process_) {
            ::close(out[0]);
            return;
        }
        // "listening on http://127.0.0.1:PORT"
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        const auto at = line.find("http://");
        if (at != std::string::npos) origin_ = line.substr(at);
    }
    ~StandIn() = default;
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool running() const { return !origin_.empty(); }
    const std::string& origin() const { return origin_; }

    // Merges switches into the stand-in's scenario (POST /__scenario).
    void scenario(const nlohmann::json& switches) { post("/__scenario", switches.dump()); }

    // The request log: every request but the test endpoints.
    nlohmann::json log() const {
        const auto reply = http_get(origin_ + "/__log");
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

  private:
    void post(const std::string& path, const std::string& body) {
        const auto port = static_cast<std::uint16_t>(std::stoi(origin_.substr(origin_.rfind(':') + 1)));
        RawClient client(port);
        client.send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                    "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                    body);
        client.read_all();
    }

    std::optional<velka::testing::ChildProcess> process_;
    std::string origin_;
};

}  // namespace velka::session::testing
