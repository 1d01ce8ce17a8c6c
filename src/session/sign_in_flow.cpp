/*
 * Supplies the single process-wide sign-in flow.
 */
#include "session/sign_in_flow.hpp"

namespace velka::session {

SignInFlow& process_sign_in_flow() {
    // This function-local static is built on the first call, and every later call returns the same
    // object.
    static SignInFlow flow;
    return flow;
}

}  // namespace velka::session
