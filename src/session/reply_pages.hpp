#pragma once
// The four pages the loopback callback answers the browser with. Each is one line of UTF-8 HTML that
// says what happened in Ukrainian, English and Spanish and asks nothing of the browser (no script, no
// outside resource).

#include <string_view>

namespace velka::session {

// The sign-in is complete (the token is stored).
extern const std::string_view SIGNED_IN_PAGE;
// The platform reported that the user refused access.
extern const std::string_view CANCELLED_PAGE;
// The sign-in ended without a stored token: the launcher shows why.
extern const std::string_view NOT_COMPLETED_PAGE;
// Anything that is not this sign-in's callback.
extern const std::string_view BAD_REQUEST_PAGE;

}  // namespace velka::session
