#include "net/tls_records.hpp"

#include <openssl/ssl.h>

#include <cstddef>
#include <new>

namespace velka::net {

namespace {

using Held = std::shared_ptr<TlsRecords>;

void free_held(void*, void* held, CRYPTO_EX_DATA*, int, long, void*) {
    delete static_cast<Held*>(held);
}

// Where an SSL connection keeps its counts: a share of them, let go of when libcurl frees the SSL. The
// engine keeps its own share while a request may still ask what came back.
int held_index() {
    static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &free_held);
    return index;
}

Held* held_by(const SSL* ssl) {
    const int index = held_index();
    return index < 0 ? nullptr : static_cast<Held*>(SSL_get_ex_data(ssl, index));
}

// OpenSSL reports each received record's header (SSL3_RT_HEADER, the type in its first byte). Under TLS
// 1.3 that outer type is application data for every encrypted record, alerts and session tickets too;
// the decrypted record's real type follows alone (SSL3_RT_INNER_CONTENT_TYPE).
void on_message(int write_p, int, int content_type, const void* data, std::size_t length, SSL* ssl, void*) {
    Held* held = held_by(ssl);
    if (held == nullptr) {
        Held* made = nullptr;
        try {
            made = new Held(std::make_shared<TlsRecords>());
        } catch (const std::bad_alloc&) {
            return;  // the connection cannot be told, which counts as answered
        }
        if (SSL_set_ex_data(ssl, held_index(), made) != 1) {
            delete made;
            return;  // the connection cannot be told, which counts as answered
        }
        held = made;
    }
    if (write_p != 0 || length < 1) return;
    const auto type = static_cast<const unsigned char*>(data)[0];
    const bool tls13 = SSL_version(ssl) == TLS1_3_VERSION;
    const bool record_type =
        tls13 ? content_type == SSL3_RT_INNER_CONTENT_TYPE && length == 1 : content_type == SSL3_RT_HEADER;
    if (record_type && type == SSL3_RT_APPLICATION_DATA) ++(*held)->application_data;
}

}  // namespace

CURLcode count_tls_records(CURL*, void* ssl_context, void*) {
    if (held_index() < 0) return CURLE_OUT_OF_MEMORY;
    SSL_CTX_set_msg_callback(static_cast<SSL_CTX*>(ssl_context), &on_message);
    return CURLE_OK;
}

std::shared_ptr<const TlsRecords> tls_records_of(CURL* easy) {
    curl_tlssessioninfo* session = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_TLS_SSL_PTR, &session) != CURLE_OK || session == nullptr ||
        session->backend != CURLSSLBACKEND_OPENSSL || session->internals == nullptr) {
        return nullptr;
    }
    const Held* held = held_by(static_cast<const SSL*>(session->internals));
    return held == nullptr ? nullptr : *held;
}

}  // namespace velka::net
