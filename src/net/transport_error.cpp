/*
 * Chooses the user-facing CommandError from a failure's kind alone; the detail and timed_out are
 * not consulted.
 */
#include "net/transport_error.hpp"

namespace velka::net {

CommandError map_transport_error(TransportError error) {
    switch (error.kind()) {
        case TransportErrorKind::building_request:
        case TransportErrorKind::following_redirect:
            return errors::bad_request();
        case TransportErrorKind::error_status:
            return errors::http_status();
        case TransportErrorKind::decoding_body:
            return errors::bad_response();
        // These kinds leave the switch and share the network error with any value outside the
        // enumerators.
        case TransportErrorKind::sending_request:
        case TransportErrorKind::reading_body:
        case TransportErrorKind::other:
            break;
    }
    return errors::network();
}

}  // namespace velka::net
