#pragma once
// The page-to-native channel as the command handler sees it: one call, one answer.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace velka::platform {

// Accepts exactly one answer per call; later answers are ignored. Safe to call from any thread: the
// implementation delivers the answer on the main thread, or drops it when the page or window is gone.
// Answers are ordered_json because key order is part of some answers (AppInfo, CommandError).
class Responder {
  public:
    virtual ~Responder() = default;
    virtual void resolve(nlohmann::ordered_json value) = 0;
    virtual void reject(nlohmann::ordered_json error) = 0;
};

struct CommandCall {
    std::string name;
    // The argument object as the page sent it. `bytes_payload` marks a binary body instead of JSON,
    // which the interface never sends but the channel must still refuse cleanly.
    nlohmann::json args = nlohmann::json::object();
    bool bytes_payload = false;
    std::string window_label;
    std::shared_ptr<Responder> responder;
};

// Returns false when the name is not a command (the channel then answers "Command <name> not found").
using CommandHandler = std::function<bool(CommandCall call)>;

}  // namespace velka::platform
