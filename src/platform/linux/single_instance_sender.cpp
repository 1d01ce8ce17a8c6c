#include "platform/linux/single_instance_sender.hpp"

#include "platform/linux/single_instance_wire.hpp"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace velka::platform {

namespace {

class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

void set_timeouts(int fd, std::chrono::milliseconds timeout) {
    const auto ms = timeout.count() > 0 ? timeout.count() : 1;
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(ms / 1000);
    limit.tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
    // Both bound connect(), send() and recv() on a Unix socket.
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

}  // namespace

HandoverDelivery send_handover(const std::string& socket_path, std::uint32_t format, std::string_view payload,
                               std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket_path.empty() || socket_path.size() >= sizeof address.sun_path)
        return HandoverDelivery::no_listener;
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);

    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0) return HandoverDelivery::no_listener;
    set_timeouts(socket.get(), timeout);
    int connected;
    do {
        connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (connected != 0 && errno == EINTR);
    if (connected != 0) return HandoverDelivery::no_listener;

    // From here on every failure is ignored: an instance is running, and it is the one to show.
    const std::string frame = frame_handover(format, payload);
    std::size_t written = 0;
    while (written < frame.size()) {
        const ssize_t n = ::send(socket.get(), frame.data() + written, frame.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return HandoverDelivery::sent;
        written += static_cast<std::size_t>(n);
    }
    // Wait until the instance has taken the message (or the time is up), as the Windows hand-over does.
    char answer = 0;
    while (::recv(socket.get(), &answer, 1, 0) < 0 && errno == EINTR) {
    }
    return HandoverDelivery::sent;
}

}  // namespace velka::platform
