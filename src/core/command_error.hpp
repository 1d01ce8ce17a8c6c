#pragma once
// CommandError: the one error every command answers to the page, a fixed code and a Ukrainian user message.
// The complete catalogue of codes and messages lives here and nowhere else; callers pick an entry by name.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace velka {

class CommandError {
  public:
    // The code must be a literal of the program (it is referenced, not copied).
    CommandError(const char* code, std::string message) : code_(code), message_(std::move(message)) {}

    std::string_view code() const noexcept { return code_; }
    const std::string& message() const noexcept { return message_; }

    // {"code": ..., "message": ...}, "code" first.
    nlohmann::ordered_json to_json() const;

    friend bool operator==(const CommandError& a, const CommandError& b) {
        return a.code() == b.code() && a.message_ == b.message_;
    }

  private:
    const char* code_;
    std::string message_;
};

namespace errors {

CommandError bad_body();
CommandError bad_descriptor_reply();
CommandError bad_descriptor_rule();
CommandError bad_method();
CommandError bad_path_request();
CommandError bad_path_site();
CommandError bad_request();
CommandError bad_response();
CommandError bad_response_token();
CommandError bad_server();
CommandError bad_url_unparsable();
CommandError bad_url_not_payment();
CommandError browser();
CommandError cancelled();
CommandError config_web_base();
CommandError denied();
CommandError exchange_failed();
CommandError http_status();
CommandError in_progress();
CommandError internal();
CommandError keyring_save();
CommandError keyring_delete();
CommandError keyring_read();
CommandError keyring_end_session();
CommandError loopback_open();
CommandError loopback_port();
CommandError network();
CommandError no_update();
CommandError open_failed();
CommandError ping_unknown();
CommandError request_too_large();
// "session_ended": a command's own platform request met a 401 and the stored session was ended by it.
CommandError session_ended();
CommandError response_too_large();
CommandError timeout();
CommandError update_failed();
CommandError updater_unavailable();
CommandError updater_check_failed();
CommandError updater_unsafe_link();
// "config": the build configuration is invalid; `detail` is the ServiceOrigins failure text.
CommandError config(std::string_view detail);
// "not_launchable": the platform's own message when it gave one, else the default.
CommandError not_launchable(std::string message);
CommandError not_launchable_default();

// Every distinct code of the catalogue, for tests and for the interface's text tables.
const std::vector<std::string_view>& all_codes();

}  // namespace errors
}  // namespace velka
