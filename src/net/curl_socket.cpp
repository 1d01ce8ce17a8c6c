#include "net/curl_socket.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velka::net {

std::shared_ptr<CurlSocket> CurlSocket::open(const asio::any_io_executor& executor, int family, int protocol,
                                             std::error_code& error) {
    asio::generic::stream_protocol::socket connection(executor);
    connection.open(asio::generic::stream_protocol(family, protocol), error);
    if (error) return nullptr;
    std::shared_ptr<CurlSocket> socket(new CurlSocket(connection.native_handle()));
    socket->connection_.emplace(std::move(connection));
    return socket;
}

std::shared_ptr<CurlSocket> CurlSocket::adopt(const asio::any_io_executor& executor, curl_socket_t handle,
                                              std::error_code& error) {
    const int copy = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        error = std::error_code(errno, std::system_category());
        return nullptr;
    }
    asio::posix::stream_descriptor descriptor(executor);
    descriptor.assign(copy, error);
    if (error) {
        ::close(copy);
        return nullptr;
    }
    std::shared_ptr<CurlSocket> socket(new CurlSocket(handle));
    socket->duplicate_.emplace(std::move(descriptor));
    return socket;
}

void CurlSocket::close() {
    std::error_code ignored;
    if (connection_) connection_->close(ignored);
    if (duplicate_) duplicate_->close(ignored);
    wanted = CURL_POLL_NONE;
}

}  // namespace velka::net
