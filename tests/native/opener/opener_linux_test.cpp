// The GIO opener hands the URI to the scheme's default handler as one argument, with no shell between.
// The test installs its own handler for the scheme "velka-test" in private XDG folders; the handler
// writes the arguments it received into a FIFO the test reads.
#include "platform/linux/opener_linux.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velka::platform {
namespace {

namespace fs = std::filesystem;

class GioOpenerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        root_ = fs::temp_directory_path() / ("velka-opener-" + std::to_string(getpid()));
        fs::create_directories(root_ / "data" / "applications");
        fs::create_directories(root_ / "config");
        fs::create_directories(root_ / "none");
        std::ofstream(root_ / "data" / "applications" / "velka-test-handler.desktop")
            << "[Desktop Entry]\nType=Application\nName=Velka test handler\nExec=" VELKA_TEST_DATA_DIR
               "/record-uri.sh %u\nMimeType=x-scheme-handler/velka-test;\nNoDisplay=true\n";
        std::ofstream(root_ / "config" / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/velka-test=velka-test-handler.desktop\n";
        fifo_ = (root_ / "uri.fifo").string();
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
        // Before GIO reads anything: only the test's own handler is known.
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (root_ / "none").c_str(), 1);
        setenv("VELKA_OPENER_FIFO", fifo_.c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }

    // The arguments the handler received, or nothing when it never wrote. The guard only keeps a broken
    // test from hanging the suite; no test relies on it running out.
    static std::optional<std::vector<std::string>> handler_arguments() {
        const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return std::nullopt;
        std::string bytes;
        for (;;) {
            pollfd waiting{fd, POLLIN, 0};
            if (poll(&waiting, 1, 30000) <= 0) break;
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
            if (n == 0 && !bytes.empty()) break;  // the handler wrote and closed its end
        }
        close(fd);
        if (bytes.empty()) return std::nullopt;
        std::vector<std::string> arguments;
        std::string::size_type start = 0;
        for (auto end = bytes.find('\0'); end != std::string::npos; end = bytes.find('\0', start)) {
            arguments.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return arguments;
    }

    static inline fs::path root_;
    static inline std::string fifo_;
};

TEST_F(GioOpenerTest, HandsTheUriVerbatimAsOneArgument) {
    GioOpener opener;
    for (const std::string uri :
         {"velka-test://connect/127.0.0.1:27015", "velka-test://x?a=$(touch%20/tmp/no)&b=`id`",
          "velka-test:a;b|c&&d>e<f'g\"h\\i*?"}) {
        auto opened = opener.open(uri);
        ASSERT_TRUE(opened.ok()) << uri << ": " << opened.error();
        const auto arguments = handler_arguments();
        ASSERT_TRUE(arguments.has_value());
        EXPECT_EQ(*arguments, std::vector<std::string>{uri});
    }
}

TEST_F(GioOpenerTest, RefusesTextsThatAreNotUris) {
    GioOpener opener;
    for (const std::string& text : {std::string(""), std::string("relative/path"),
                                    std::string("/etc/hostname"), std::string("velka-test://a\0b", 16)}) {
        EXPECT_FALSE(opener.open(text).ok()) << text;
    }
}

TEST_F(GioOpenerTest, SchemeWithoutHandlerIsAnError) {
    GioOpener opener;
    auto opened = opener.open("velka-nohandler://x");
    ASSERT_FALSE(opened.ok());
    EXPECT_FALSE(opened.error().empty());
}

}  // namespace
}  // namespace velka::platform
