#pragma once
// A real browser as the opener: Debian's headless Chromium, with a fresh profile, loading the address and
// printing the document it ends on. Only loopback addresses are ever given to it.

#include "platform/opener.hpp"
#include "support/child_process.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace velka::session::testing {

inline constexpr const char* kChromium = "/usr/bin/chromium";

class ChromiumOpener final : public platform::Opener {
  public:
    ChromiumOpener() {
        char pattern[] = "/tmp/velka-chromium-XXXXXX";
        if (char* made = ::mkdtemp(pattern)) folder_ = made;
    }
    ~ChromiumOpener() override {
        wait();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ChromiumOpener(const ChromiumOpener&) = delete;
    ChromiumOpener& operator=(const ChromiumOpener&) = delete;

    static bool available() { return ::access(kChromium, X_OK) == 0; }

    Result<Ok, std::string> open(const std::string& uri) override {
        if (folder_.empty()) return fail(std::string("no profile folder"));
        const std::string profile = "--user-data-dir=" + folder_ + "/profile";
        const std::string dom = folder_ + "/dom.html";
        const int out = ::open(dom.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        process_ = velka::testing::ChildProcess::start(
            {kChromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync", profile,
             "--dump-dom", uri},
            {.out = out, .err = null});
        if (out >= 0) ::close(out);
        if (null >= 0) ::close(null);
        if (!process_) return fail(std::string("chromium did not start"));
        return Ok{};
    }

    // Waits (with a guard) for the browser to end and gives the document it printed.
    std::string document() {
        wait();
        std::ifstream in(folder_ + "/dom.html");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    void wait() {
        if (!process_) return;
        if (!process_->wait_for(std::chrono::seconds(60))) process_->stop(std::chrono::milliseconds(0));
        process_.reset();
    }

    std::string folder_;
    std::optional<velka::testing::ChildProcess> process_;
};

}  // namespace velka::session::testing
