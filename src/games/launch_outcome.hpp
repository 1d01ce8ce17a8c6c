#pragma once
// What launch_server tells the interface when it got as far as a decision: the game was handed to Steam,
// Steam or the game is missing, or the player connects by hand.

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

namespace velka::games {

// Steam accepted the connect URI (which says nothing yet about the game starting).
struct LaunchRequested {
    std::string address;
};

struct ClientMissing {
    std::string address;
    std::string missing;  // "steam" or "game"
};

// The server is joined by typing its address into the game.
struct ManualLaunch {
    std::string address;
    std::string note;
};

using LaunchOutcome = std::variant<LaunchRequested, ClientMissing, ManualLaunch>;

// {"outcome":"launchRequested","address"}, {"outcome":"clientMissing","address","missing"} or
// {"outcome":"manual","address","note"}, keys in that order.
nlohmann::ordered_json to_json(const LaunchOutcome& outcome);

}  // namespace velka::games
