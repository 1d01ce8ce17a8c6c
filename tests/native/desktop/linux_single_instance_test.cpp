/*
 * Tests the Linux single-instance mechanism end to end. Each test uses a lock at
 * "<identifier>-sim" and a socket at "<identifier>-siw" in a private scratch folder. The fixture
 * starts the first instance in this process and records each hand-over it receives. The listener
 * posts delivery to QueueMainThread, so a hand-over reaches `received` only when the test calls
 * run_next. Peers are run by fork and execve with their own working directory and XDG_RUNTIME_DIR,
 * and they report their role through the exit code. Further tests write raw bytes to the socket
 * and check how single_instance_folder chooses a folder.
 */
#include "desktop/handover_message.hpp"
#include "platform/linux/single_instance_linux.hpp"
#include "platform/linux/single_instance_sender.hpp"
#include "platform/linux/single_instance_wire.hpp"
#include "scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>

extern char** environ;

namespace velka::platform {
namespace {

using desktop::Handover;
using desktop::InstanceRole;
using namespace std::chrono_literals;
using namespace std::string_literals;
using desktop::ScratchFolder;

// The main thread of these tests: work posted by the listener waits here until the test runs it.
class QueueMainThread final : public runtime::MainThread {
  public:
    // The lock is released before notifying, so run_next can take it as soon as it wakes.
    void post(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(work));
        }
        posted_.notify_all();
    }

    // Runs the next posted work. The guard only keeps a broken test from hanging; nothing waits for it.
    bool run_next(std::chrono::seconds guard = 30s) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            // The predicate form copes with spurious wakeups and with work posted before the wait
            // began; false means the guard ran out.
            if (!posted_.wait_for(lock, guard, [this] { return !queue_.empty(); })) return false;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        // The work runs outside the lock, so it may post more work without deadlocking.
        work();
        return true;
    }

    std::size_t pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};

// A fresh identifier keeps socket and lock names from repeating across tests.
std::string random_identifier() {
    std::random_device entropy;
    return "com.example.velka-test-" + std::to_string(entropy());
}

struct Peer {
    pid_t pid = -1;
    int output = -1;  // the peer's standard output
    int input = -1;   // the peer's standard input

    // Exit code, or -signal.
    int wait() {
        int status = 0;
        // Retries waitpid while a signal interrupts it; the pipes are closed only after the child
        // has been reaped.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (output >= 0) ::close(output);
        if (input >= 0) ::close(input);
        output = input = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    // Reads one byte at a time so nothing past the newline is consumed; end of file or an error
    // ends the line early.
    std::string read_line() {
        std::string line;
        char c;
        while (::read(output, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
};

// Starts the peer program in `directory` with XDG_RUNTIME_DIR set to `runtime_folder`.
Peer spawn_peer(const std::vector<std::string>& args, const std::string& directory,
                const std::string& runtime_folder) {
    // argv[0] is the peer program's path, which the first test expects as the first handed-over
    // argument.
    std::vector<std::string> argument_texts{VELKA_SINGLE_INSTANCE_PEER};
    argument_texts.insert(argument_texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers borrow the strings' buffers, so argument_texts must not grow after this.
    for (auto& text : argument_texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // The test's XDG_RUNTIME_DIR comes first and any inherited one is dropped (16 is the length of
    // "XDG_RUNTIME_DIR="), so the peer looks in the test folder.
    std::vector<std::string> environment_texts{"XDG_RUNTIME_DIR=" + runtime_folder};
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) != 0) environment_texts.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (auto& text : environment_texts) envp.push_back(text.data());
    envp.push_back(nullptr);

    int out[2], in[2];
    // O_CLOEXEC keeps these ends out of the peer, while dup2 gives it copies without the flag as
    // standard input and output. On failure a default Peer with pid -1 is returned.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        if (::chdir(directory.c_str()) != 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
            ::dup2(in[0], STDIN_FILENO) < 0) {
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    // The parent keeps the read end of the peer's output and the write end of its input; the other
    // ends are closed so that end of file arrives when either side closes.
    return Peer{pid, out[0], in[1]};
}

class LinuxSingleInstance : public ::testing::Test {
  protected:
    // Mode 0700 makes the scratch folder private to this user.
    void SetUp() override {
        ::chmod(scratch.path().c_str(), 0700);
        folder = scratch.path().string();
    }

    // The in-process instance's own directory and arguments, which it would send only if it were
    // not first.
    SingleInstanceSettings settings() const {
        SingleInstanceSettings s;
        s.folder = folder;
        s.identifier = identifier;
        s.working_directory = "/first";
        s.arguments = {"first"};
        return s;
    }

    Result<SingleInstanceStart, std::string> start_first() {
        return start_single_instance(
            settings(), [this](Handover handover) { received.push_back(std::move(handover)); }, main_thread);
    }

    // Where the tests expect the listening socket to be.
    std::string socket_path() const { return folder + "/" + identifier + "-siw"; }

    ScratchFolder scratch;
    std::string folder;
    std::string identifier = random_identifier();
    QueueMainThread main_thread;
    std::vector<Handover> received;
};

TEST_F(LinuxSingleInstance, ASecondStartHandsOverItsDirectoryAndArgumentsAndEndsWithZero) {
    auto first = start_first();
    ASSERT_TRUE(first) << first.error();
    ASSERT_EQ(first->role, InstanceRole::first);

    const std::string directory = folder + "/Робоча тека";
    std::filesystem::create_directory(directory);
    // The non-ASCII folder name and the empty last argument check that paths and arguments pass
    // through unchanged.
    Peer peer = spawn_peer({identifier, "--x", "a b", ""}, directory, folder);
    // The hand-over reaches `received` only once its posted work runs here; exit code 0 means the
    // peer handed over.
    ASSERT_TRUE(main_thread.run_next());
    EXPECT_EQ(peer.wait(), 0);

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].working_directory, directory);
    // The peer sends its whole command line, its own program path included.
    EXPECT_THAT(received[0].arguments,
                ::testing::ElementsAre(VELKA_SINGLE_INSTANCE_PEER, identifier, "--x", "a b", ""));
}

TEST_F(LinuxSingleInstance, AKilledInstanceLeavesASocketThatTheNextFirstStartReplaces) {
    Peer killed = spawn_peer({identifier}, "/", folder);
    // Waiting for "first" makes sure the peer holds its lock and socket before it is killed, so
    // its socket file is left behind.
    ASSERT_EQ(killed.read_line(), "first");
    ::kill(killed.pid, SIGKILL);
    EXPECT_EQ(killed.wait(), -SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(socket_path()));

    auto first = start_first();
    ASSERT_TRUE(first) << first.error();
    ASSERT_EQ(first->role, InstanceRole::first);

    Peer second = spawn_peer({identifier}, "/", folder);
    ASSERT_TRUE(main_thread.run_next());
    EXPECT_EQ(second.wait(), 0);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].working_directory, "/");
}

TEST_F(LinuxSingleInstance, AnInstanceThatCannotBeReachedLetsTheNextStartRunInFull) {
    // Another process holds the lock but has no socket yet (it is still starting)...
    auto lock = InstanceLock::try_acquire(folder + "/" + identifier + "-sim");
    // This process holds the lock, so the peer cannot become first and, finding no socket, reports
    // 11.
    ASSERT_TRUE(lock && lock->has_value());
    Peer peer = spawn_peer({identifier}, "/", folder);
    EXPECT_EQ(peer.wait(), 11);

    // ...or only a dead instance's socket file is there.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path().c_str());
    // Binding creates the socket file, and closing without listening leaves a file that no one
    // answers.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    // The lock is still held, so the peer again cannot run as first.
    peer = spawn_peer({identifier}, "/", folder);
    EXPECT_EQ(peer.wait(), 11);
}

TEST_F(LinuxSingleInstance, WhenTheFirstInstanceEndsItsSocketGoesAndTheLockIsFree) {
    {
        auto first = start_first();
        ASSERT_TRUE(first && first->role == InstanceRole::first);
        EXPECT_TRUE(std::filesystem::exists(socket_path()));
    }
    // Leaving the scope destroyed the start result, and with it the socket file.
    EXPECT_FALSE(std::filesystem::exists(socket_path()));
    auto again = start_first();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->role, InstanceRole::first);
}

// A raw connection to the socket, with a guard on every wait.
class RawPeer {
  public:
    // The receive timeout makes answer() return empty after 30 seconds if the instance neither
    // answers nor hangs up.
    explicit RawPeer(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        timeval guard{30, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    }
    ~RawPeer() { ::close(fd_); }
    bool connected() const { return connected_; }
    void send(const std::string& bytes) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test.
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    // Half-closing tells the instance that no more bytes follow, while its answer can still be
    // read.
    void hang_up_sending() { ::shutdown(fd_, SHUT_WR); }
    // The instance's answer: the taken byte, or nothing when it hung up.
    std::string answer() {
        char c;
        const ssize_t n = ::recv(fd_, &c, 1, 0);
        return n == 1 ? std::string(1, c) : std::string();
    }

  private:
    int fd_;
    bool connected_ = false;
};

// Takes the first 4 bytes of an empty frame for each value. This relies on a frame starting with
// the 4-byte format field, and it lets a test announce a length without sending any payload.
std::string header(std::uint32_t format, std::uint32_t length) {
    return frame_handover(format, "").substr(0, 4) + frame_handover(length, "").substr(0, 4);
}

TEST_F(LinuxSingleInstance, WhatIsNotAHandOverIsDroppedAndASilentPeerHoldsNoOneUp) {
    auto first = start_first();
    ASSERT_TRUE(first && first->role == InstanceRole::first);

    // It stays connected through the garbage and the real hand-over, so the instance must serve
    // later connections while this one is idle.
    RawPeer silent(socket_path());  // connects and says nothing, for as long as the test runs
    ASSERT_TRUE(silent.connected());

    const std::vector<std::string> garbage{
        frame_handover(7, "dir\0a"s),                // unknown format
        header(1543, kMaxHandoverPayloadBytes + 1),  // announces too much
        frame_handover(1543, "dir") + "extra",       // sends more than it announced
        "\x07\x06"s,                                 // half a header, then hangs up
        std::string(64, '\xFF'),                     // noise
    };
    // Each bad message gets its own connection and must be met by a hang-up with no byte.
    for (const std::string& bytes : garbage) {
        RawPeer peer(socket_path());
        ASSERT_TRUE(peer.connected());
        peer.send(bytes);
        peer.hang_up_sending();
        EXPECT_EQ(peer.answer(), "") << "answered " << ::testing::PrintToString(bytes);
    }

    // The 1542 payload is split on '|' and cut at the NUL, so only "dir" and "a" arrive.
    EXPECT_EQ(send_handover(socket_path(), 1542, "dir|a\0b"s, 30s), HandoverDelivery::sent);
    ASSERT_TRUE(main_thread.run_next());
    // None of the garbage posted anything, so this is the only hand-over.
    EXPECT_EQ(main_thread.pending(), 0u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (Handover{"dir", {"a"}}));
}

TEST_F(LinuxSingleInstance, APeerOfAnotherUserIsNotHeard) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    auto first = start_first();
    ASSERT_TRUE(first && first->role == InstanceRole::first);
    // Let the other user reach the socket at all, so that only the credential check stands in the way.
    ::chmod(folder.c_str(), 0755);
    ::chmod(socket_path().c_str(), 0777);

    const std::string frame = frame_handover(1543, desktop::encode_handover("/intruder", {"x"}));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path().c_str());
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group is set first, because after setuid drops root setgid would be refused; exit
        // codes 1 to 3 are read below.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(2);
        // The instance may hang up before the message is out; only its answer counts.
        (void)::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        // The child exits with 0 only when the instance sent no byte back.
        char answer;
        ::_exit(::recv(fd, &answer, 1, 0) == 1 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not connect, 3: could not change user";

    // A hand-over of our own user after it is heard, and it is the only one.
    EXPECT_EQ(send_handover(socket_path(), 1543, desktop::encode_handover("/mine", {}), 30s),
              HandoverDelivery::sent);
    // Only this hand-over was posted, so the other user's message was dropped, not queued.
    ASSERT_TRUE(main_thread.run_next());
    EXPECT_EQ(main_thread.pending(), 0u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].working_directory, "/mine");
}

class SingleInstanceFolder : public ::testing::Test {
  protected:
    // The runtime folder starts at mode 0700 so that tests can make it unfit by widening the mode;
    // fallback folders are made under fallback_root.
    void SetUp() override {
        ::chmod(scratch.path().c_str(), 0700);
        runtime_dir = (scratch.path() / "run").string();
        std::filesystem::create_directory(runtime_dir);
        ::chmod(runtime_dir.c_str(), 0700);
        fallback_root = (scratch.path() / "tmp").string();
        std::filesystem::create_directory(fallback_root);
    }

    // The lookup answers `xdg` for XDG_RUNTIME_DIR and nothing for any other name.
    Result<std::string, std::string> folder_for(std::optional<std::string> xdg, uid_t uid = ::geteuid()) {
        return single_instance_folder(
            "app",
            [&](const char* name) { return std::string(name) == "XDG_RUNTIME_DIR" ? xdg : std::nullopt; },
            uid, fallback_root);
    }

    // The fallback the tests expect: "app-" plus the effective user id, under fallback_root.
    std::string fallback() const { return fallback_root + "/app-" + std::to_string(::geteuid()); }

    ScratchFolder scratch;
    std::string runtime_dir;
    std::string fallback_root;
};

TEST_F(SingleInstanceFolder, TakesThePrivateRuntimeFolder) {
    auto folder = folder_for(runtime_dir);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime_dir);
}

TEST_F(SingleInstanceFolder, FallsBackToAPrivateFolderOfItsOwnWhenTheRuntimeFolderIsUnfit) {
    // An unset, empty, relative or missing runtime folder each leads to the fallback.
    for (const auto& xdg : std::vector<std::optional<std::string>>{std::nullopt, "", "run",
                                                                   scratch.path().string() + "/absent"}) {
        auto folder = folder_for(xdg);
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, fallback());
    }
    ::chmod(runtime_dir.c_str(), 0755);
    // A runtime folder that others can read and enter is refused as well.
    auto folder = folder_for(runtime_dir);
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, fallback());
    struct stat info {};
    ASSERT_EQ(::lstat(fallback().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SingleInstanceFolder, RefusesAFallbackFolderThatIsNotPrivate) {
    // Someone else's runtime folder is not taken, and a fallback folder made for us but owned by another
    // user is refused.
    EXPECT_FALSE(folder_for(runtime_dir, ::geteuid() + 1));

    // A fallback folder that already exists with mode 0777 is refused, not repaired.
    std::filesystem::create_directory(fallback());
    ::chmod(fallback().c_str(), 0777);
    EXPECT_FALSE(folder_for(std::nullopt));

    std::filesystem::remove(fallback());
    // A link in place of the fallback folder is refused, even though it points to a private folder
    // of this user.
    std::filesystem::create_directory_symlink(runtime_dir, fallback());
    EXPECT_FALSE(folder_for(std::nullopt));
}

}  // namespace
}  // namespace velka::platform
