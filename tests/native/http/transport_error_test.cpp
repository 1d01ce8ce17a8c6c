/*
 * Checks that map_transport_error chooses the command error from the error's kind alone. Each kind
 * is paired with its expected error and mapped twice, with timed_out false and then true, under
 * the same detail text. Neither the timeout flag nor the detail may change the result.
 */
#include "net/transport_error.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velka::net {
namespace {

TEST(MapTransportError, ChoosesByTheKindAlone) {
    struct Case {
        TransportErrorKind kind;
        CommandError expected;
    };
    const std::vector<Case> cases = {
        {TransportErrorKind::building_request, errors::bad_request()},
        {TransportErrorKind::following_redirect, errors::bad_request()},
        {TransportErrorKind::error_status, errors::http_status()},
        {TransportErrorKind::decoding_body, errors::bad_response()},
        {TransportErrorKind::sending_request, errors::network()},
        {TransportErrorKind::reading_body, errors::network()},
        {TransportErrorKind::other, errors::network()},
    };
    for (const auto& c : cases) {
        for (const bool timed_out : {false, true}) {
            EXPECT_EQ(map_transport_error(TransportError(c.kind, "detail that never shows", timed_out)),
                      c.expected)
                << static_cast<int>(c.kind);
        }
    }
}

}  // namespace
}  // namespace velka::net
