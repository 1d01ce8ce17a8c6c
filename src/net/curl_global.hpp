#pragma once
// libcurl wants its global set-up done once before any other call, from one thread at a time.

namespace velka::net {

// True when libcurl's global set-up succeeded (it runs on the first call only).
bool init_curl_once();

}  // namespace velka::net
