/*
 * Wraps a socket that libcurl owns so that asio can wait on it. watch registers a close-on-exec
 * duplicate with the executor, and the original descriptor stays libcurl's. The device and inode
 * taken at watch time let is_current tell whether the handle number now names a different file.
 * stop_waiting cancels waits but keeps the duplicate, while release closes it. The free functions
 * create connection sockets with close-on-exec set and close them.
 */
#include "net/curl_socket.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace velka::net {

std::optional<SocketIdentity> identity_of(curl_socket_t handle) {
    struct stat status {};
    if (::fstat(handle, &status) != 0) return std::nullopt;
    return SocketIdentity{status.st_dev, status.st_ino};
}

std::shared_ptr<CurlSocket> CurlSocket::watch(const asio::any_io_executor& executor, curl_socket_t handle,
                                              std::error_code& error) {
    const auto identity = identity_of(handle);
    if (!identity) {
        error = std::error_code(errno, std::system_category());
        return nullptr;
    }
    // Closing this copy through asio later leaves libcurl's descriptor open.
    const int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        error = std::error_code(errno, std::system_category());
        return nullptr;
    }
    asio::posix::stream_descriptor duplicate(executor);
    duplicate.assign(copy, error);
    // A copy that asio did not take is closed here so that it does not leak.
    if (error) {
        ::close(copy);
        return nullptr;
    }
    return std::shared_ptr<CurlSocket>(new CurlSocket(handle, *identity, std::move(duplicate)));
}

bool CurlSocket::is_current() const {
    return identity_of(handle_) == identity_;
}

void CurlSocket::stop_waiting() {
    std::error_code ignored;
    duplicate_.cancel(ignored);
    wanted = CURL_POLL_NONE;
}

void CurlSocket::release() {
    std::error_code ignored;
    duplicate_.close(ignored);
    wanted = CURL_POLL_NONE;
}

curl_socket_t open_connection_socket(int family, int protocol) {
    const int handle = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, protocol);
    return handle < 0 ? CURL_SOCKET_BAD : handle;
}

void close_connection_socket(curl_socket_t handle) {
    ::close(handle);
}

}  // namespace velka::net
