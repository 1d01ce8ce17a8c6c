/*
 * Serves the hand-over socket on its own thread. listen() binds the socket with mode 0600, records
 * its device and inode, and opens a wake pipe; the constructor then runs serve() on a shared copy
 * of the state. serve() polls the pipe, the listening socket and every peer, posts each whole
 * decoded message to the main thread and answers with one byte. The destructor wakes the loop
 * through the pipe, joins the thread, and removes the socket file only if it is still the one
 * bound here.
 */
#include "platform/linux/single_instance_listener.hpp"

#include "desktop/handover_message.hpp"
#include "platform/linux/single_instance_wire.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace velka::platform {

namespace {

using Clock = std::chrono::steady_clock;

// More peers than this at one time are not second starts of the launcher.
constexpr std::size_t kMaxPeers = 16;

struct Peer {
    int fd;
    std::string received;
    // Set once at accept from receive_timeout; it is checked only on rounds where this peer has
    // nothing to read.
    Clock::time_point deadline;
};

enum class PeerState { reading, finished };

std::string error_text(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// SO_PEERCRED gives the uid the peer had when it connected; a short answer or a uid other than
// this process's effective one refuses the peer.
bool same_user(int fd) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

}  // namespace

// Owned jointly by the listener and the serving thread, so the thread's copy keeps the descriptors
// and callback alive until serve() returns.
struct HandoverListener::Shared {
    int listen_fd = -1;
    int wake_fd = -1;  // read end: readable once the listener is to stop
    desktop::HandoverCallback callback;
    runtime::MainThread* main_thread = nullptr;
    Options options;
    dev_t socket_device = 0;
    ino_t socket_inode = 0;

    ~Shared() {
        if (listen_fd >= 0) ::close(listen_fd);
        if (wake_fd >= 0) ::close(wake_fd);
    }

    // Reads what the peer has sent; a complete hand-over is passed on and answered.
    PeerState read_from(Peer& peer) {
        char buffer[16 * 1024];
        for (;;) {
            const ssize_t n = ::read(peer.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Nothing more for now: the peer stays listed and poll reports it again when more
            // bytes arrive.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return PeerState::reading;
            if (n <= 0) return PeerState::finished;  // gone before the message was whole, or an error
            peer.received.append(buffer, static_cast<std::size_t>(n));
            if (peer.received.size() < kHandoverHeaderBytes) continue;
            const HandoverHeader header = read_handover_header(peer.received);
            // An oversized length drops the peer before the body arrives. Otherwise the message is
            // whole at exactly header plus length bytes (for length 10, header plus 10); any byte
            // beyond that drops the peer unanswered.
            if (header.length > kMaxHandoverPayloadBytes) return PeerState::finished;
            const std::size_t whole = kHandoverHeaderBytes + header.length;
            if (peer.received.size() > whole) return PeerState::finished;
            if (peer.received.size() == whole) {
                take(header.format, std::string_view(peer.received).substr(kHandoverHeaderBytes), peer.fd);
                return PeerState::finished;
            }
        }
    }

    void take(std::uint32_t format, std::string_view payload, int fd) {
        auto handover = desktop::decode_handover(format, payload);
        // A payload that does not decode gets no answer, so the sender sees no confirmation; a
        // failed send of the answer is ignored.
        if (!handover) return;
        main_thread->post([callback = callback, handover = std::move(*handover)]() mutable {
            callback(std::move(handover));
        });
        (void)::send(fd, &kHandoverTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }

    // Accepts until none are waiting; connections beyond kMaxPeers or from another user are closed
    // at once.
    void accept_peers(std::vector<Peer>& peers) {
        for (;;) {
            const int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // EAGAIN: no one else waiting; other errors: try again on the next wake-up
            }
            if (peers.size() >= kMaxPeers || !same_user(fd)) {
                ::close(fd);
                continue;
            }
            peers.push_back({fd, {}, Clock::now() + options.receive_timeout});
        }
    }

    void serve() {
        std::vector<Peer> peers;
        std::vector<pollfd> fds;
        for (;;) {
            // Rebuilt each round: index 0 is the pipe, index 1 the listening socket, and peers
            // follow from index 2 in the order of `peers`, hence fds[i + 2].
            fds.assign({{wake_fd, POLLIN, 0}, {listen_fd, POLLIN, 0}});
            for (const Peer& peer : peers) fds.push_back({peer.fd, POLLIN, 0});
            int timeout = -1;
            if (!peers.empty()) {
                auto earliest =
                    std::min_element(peers.begin(), peers.end(), [](const Peer& a, const Peer& b) {
                        return a.deadline < b.deadline;
                    })->deadline;
                const auto wait =
                    std::chrono::ceil<std::chrono::milliseconds>(earliest - Clock::now()).count();
                // The wait runs to the earliest peer deadline, rounded up and held to 0..60 s;
                // with no peers it is unbounded.
                timeout = static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
            }
            if (::poll(fds.data(), fds.size(), timeout) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // Any event on the pipe, hang-up included, ends serving.
            if (fds[0].revents != 0) break;

            const auto now = Clock::now();
            std::vector<Peer> still_reading;
            for (std::size_t i = 0; i < peers.size(); ++i) {
                Peer& peer = peers[i];
                const bool ready = fds[i + 2].revents != 0;
                if ((ready && read_from(peer) == PeerState::finished) || (!ready && now >= peer.deadline)) {
                    ::close(peer.fd);
                } else {
                    still_reading.push_back(std::move(peer));
                }
            }
            peers = std::move(still_reading);
            // New peers are added after the old ones are checked, so they first appear in the next
            // round's poll set, where their indexes line up.
            if (fds[1].revents & POLLIN) accept_peers(peers);
        }
        for (const Peer& peer : peers) ::close(peer.fd);
    }
};

Result<std::unique_ptr<HandoverListener>, std::string> HandoverListener::listen(
    const std::string& socket_path, desktop::HandoverCallback callback, runtime::MainThread& main_thread,
    Options options) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path plus its NUL, and an embedded NUL would cut the name short.
    if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path ||
        socket_path.find('\0') != std::string::npos) {
        return fail("unusable socket path: " + socket_path);
    }
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);

    auto shared = std::make_shared<Shared>();
    shared->callback = std::move(callback);
    shared->main_thread = &main_thread;
    shared->options = options;

    shared->listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (shared->listen_fd < 0) return fail(error_text("socket"));
    // A socket file left by an instance that was killed; the instance lock proves it is nobody's now.
    if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT)
        return fail(error_text("cannot remove " + socket_path));
    if (::bind(shared->listen_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail(error_text("cannot bind " + socket_path));
    }
    struct stat info {};
    // Failures from here on also unlink the bound file. The inode kept below lets the destructor
    // tell this socket from one placed there later.
    if (::chmod(socket_path.c_str(), 0600) != 0 || ::stat(socket_path.c_str(), &info) != 0) {
        const std::string why = error_text("cannot secure " + socket_path);
        ::unlink(socket_path.c_str());
        return fail(why);
    }
    shared->socket_device = info.st_dev;
    shared->socket_inode = info.st_ino;
    if (::listen(shared->listen_fd, static_cast<int>(kMaxPeers)) != 0) {
        const std::string why = error_text("cannot listen on " + socket_path);
        ::unlink(socket_path.c_str());
        return fail(why);
    }

    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        const std::string why = error_text("pipe");
        ::unlink(socket_path.c_str());
        return fail(why);
    }
    shared->wake_fd = wake[0];
    // The pipe's write end goes to the listener object; its read end stays in the shared state for
    // serve().
    return std::unique_ptr<HandoverListener>(new HandoverListener(std::move(shared), socket_path, wake[1]));
}

HandoverListener::HandoverListener(std::shared_ptr<Shared> shared, std::string socket_path, int wake_fd)
    : shared_(std::move(shared)), socket_path_(std::move(socket_path)), wake_fd_(wake_fd) {
    thread_ = std::thread([shared = shared_] { shared->serve(); });
}

HandoverListener::~HandoverListener() {
    // One byte on the pipe wakes poll at fds[0]. serve() then closes every open peer, and the join
    // waits for that before the write end is closed.
    const char stop = 0;
    (void)::write(wake_fd_, &stop, 1);
    if (thread_.joinable()) thread_.join();
    ::close(wake_fd_);
    // Only our own socket: a later instance may already have put its own there.
    struct stat info {};
    if (::stat(socket_path_.c_str(), &info) == 0 && info.st_dev == shared_->socket_device &&
        info.st_ino == shared_->socket_inode) {
        ::unlink(socket_path_.c_str());
    }
}

}  // namespace velka::platform
