#pragma once
// The 15 commands the page may call: for each, how it runs, which arguments it reads (in that order)
// and which function does the work. Adding or wiring a command touches only the table.

#include "shell/app_state.hpp"
#include "shell/command_args.hpp"
#include "shell/command_reply.hpp"

#include <asio/awaitable.hpp>

#include <span>
#include <string_view>
#include <variant>

namespace velka::shell {

// Runs on the calling (main) thread and may do in-memory work only, plus starting the opener.
using ImmediateBody = CommandReply (*)(AppState& state, const CommandArgs& args);
// Runs as a task on the runtime's workers; blocking work goes to the blocking pool.
using TaskBody = asio::awaitable<CommandReply> (*)(AppState& state, CommandArgs args);

struct CommandSpec {
    std::string_view name;
    std::span<const ArgSpec> args;
    std::variant<ImmediateBody, TaskBody> body;
};

// Names are 7 to 14 bytes long; no command has a name of 10 bytes.
inline constexpr std::size_t kShortestCommandName = 7;
inline constexpr std::size_t kLongestCommandName = 14;

std::span<const CommandSpec> command_table();

// Whole-name, byte-for-byte match: length first, then the names of that length. Nothing when the name
// is not a command.
const CommandSpec* find_command(std::string_view name);

}  // namespace velka::shell
