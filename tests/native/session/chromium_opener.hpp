#pragma once
// A real browser as the opener: Debian's headless Chromium, with a fresh profile, loading the address and
// printing the document it ends on. Only loopback addresses are ever given to it.

#include "platform/opener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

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
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, dom.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* args[] = {kChromium,
                              "--headless",
                              "--no-sandbox",
                              "--disable-gpu",
                              "--no-first-run",
                              "--disable-background-networking",
                              "--disable-component-update",
                              "--disable-sync",
                              profile.c_str(),
                              "--dump-dom",
                              uri.c_str(),
                              nullptr};
        const int spawned =
            ::posix_spawn(&pid_, kChromium, &actions, nullptr, const_cast<char* const*>(args), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return fail(std::string("chromium did not start"));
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
        if (pid_ <= 0) return;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > give_up) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        pid_ = -1;
    }

    std::string folder_;
    pid_t pid_ = -1;
};

}  // namespace velka::session::testing
