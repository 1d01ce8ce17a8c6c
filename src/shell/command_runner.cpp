#include "shell/command_runner.hpp"

#include "shell/argument_reader.hpp"

#include <optional>

namespace velka::shell {

namespace {

void answer(platform::Responder& responder, CommandReply reply) {
    if (reply.ok()) {
        responder.resolve(std::move(reply).value());
    } else {
        responder.reject(reply.error().to_json());
    }
}

// Framework refusals are plain JSON texts, not CommandError objects.
void refuse(platform::Responder& responder, const ArgumentRefusal& text) {
    responder.reject(nlohmann::ordered_json(text));
}

}  // namespace

void run_immediate(AppState& state, const CommandSpec& spec, ImmediateBody body, platform::CommandCall call) {
    std::optional<CommandReply> reply;
    try {
        auto args = read_arguments(spec.name, spec.args, call.args, call.bytes_payload);
        if (!args.ok()) return refuse(*call.responder, args.error());
        reply.emplace(body(state, args.value()));
    } catch (...) {
        // A fault in a command must not leave the page waiting for an answer that never comes.
        reply.emplace(fail(errors::internal()));
    }
    answer(*call.responder, std::move(*reply));
}

asio::awaitable<void> run_task(AppState& state, const CommandSpec& spec, TaskBody body,
                               platform::CommandCall call) {
    std::optional<CommandReply> reply;
    try {
        auto args = read_arguments(spec.name, spec.args, call.args, call.bytes_payload);
        if (!args.ok()) {
            refuse(*call.responder, args.error());
            co_return;
        }
        reply.emplace(co_await body(state, std::move(args).value()));
    } catch (...) {
        // Exceptions stop here, at the task's edge, and the page still gets its one answer.
        reply.emplace(fail(errors::internal()));
    }
    answer(*call.responder, std::move(*reply));
}

}  // namespace velka::shell
