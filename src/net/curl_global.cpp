#include "net/curl_global.hpp"

#include <curl/curl.h>

namespace velka::net {

bool init_curl_once() {
    // A function-local static is initialised exactly once, and concurrent first callers wait for it.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

}  // namespace velka::net
