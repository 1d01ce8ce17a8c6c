/*
 * Turns each LaunchOutcome alternative into ordered JSON by visiting the variant with one overload
 * per alternative.
 */
#include "games/launch_outcome.hpp"

namespace velka::games {

nlohmann::ordered_json to_json(const LaunchOutcome& outcome) {
    // ordered_json keeps insertion order, so each overload puts "outcome" first.
    struct Writer {
        nlohmann::ordered_json operator()(const LaunchRequested& o) const {
            return {{"outcome", "launchRequested"}, {"address", o.address}};
        }
        nlohmann::ordered_json operator()(const ClientMissing& o) const {
            return {{"outcome", "clientMissing"}, {"address", o.address}, {"missing", o.missing}};
        }
        nlohmann::ordered_json operator()(const ManualLaunch& o) const {
            return {{"outcome", "manual"}, {"address", o.address}, {"note", o.note}};
        }
    };
    // A variant alternative without a matching overload here would fail to compile.
    return std::visit(Writer{}, outcome);
}

}  // namespace velka::games
