#pragma once
// What came back on one of libcurl's TLS connections, counted by the kind of record OpenSSL decrypted.
// Over TLS the kernel's segment count cannot tell an answer from the protocol's own traffic: a server
// that closes an idle connection says so with a close_notify alert, and a TLS 1.3 server may send a
// session ticket at any time. Only records carrying application data are a reply.

#include <curl/curl.h>

#include <cstdint>
#include <memory>

namespace velka::net {

struct TlsRecords {
    std::uint32_t application_data = 0;  // records received
};

// libcurl's CURLOPT_SSL_CTX_FUNCTION (OpenSSL back-end): every connection made with the context counts
// the records it receives. The counts are kept and read under the engine's lock, as libcurl's calls are.
CURLcode count_tls_records(CURL* easy, void* ssl_context, void* user);

// The counts of the TLS connection that the transfer is on now; none on a plain connection, or when the
// connection was made without count_tls_records. libcurl 7.88 feeds OpenSSL through a BIO of its own, so
// an SSL names no socket (SSL_get_fd gives -1): it is found through the transfer instead.
std::shared_ptr<const TlsRecords> tls_records_of(CURL* easy);

}  // namespace velka::net
