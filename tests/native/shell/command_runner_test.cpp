/*
 * Drives run_immediate and run_task directly, without the dispatcher, using hand-written command
 * bodies that return a result, return a CommandError, throw, or read an argument their spec does
 * not declare. Each case builds a CommandSpec around its body and hands the runner a CommandCall
 * carrying a fresh RecordingResponder. It then checks the single answer that responder records:
 * whether it resolved, and its exact JSON text. Immediate bodies run on the test thread, while
 * task bodies are spawned detached onto the runtime's executor and awaited through the responder.
 */
#include "shell/command_runner.hpp"

#include "platform/fake/recording_opener.hpp"
#include "platform/fake/recording_responder.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velka::shell {
namespace {

// Only serverId is declared, so a body asking for any other key, such as locale, reads outside its
// spec.
constexpr ArgSpec kArgs[] = {{"serverId", ArgKind::Text}};

CommandReply ordered_result() {
    nlohmann::ordered_json value = nlohmann::ordered_json::object();
    value["status"] = 200;
    value["json"] = {{"b", 1}, {"a", 2}};
    value["sessionEnded"] = true;
    return value;
}

asio::awaitable<CommandReply> task_echoing_ordered_result(AppState&, CommandArgs) {
    co_return ordered_result();
}
asio::awaitable<CommandReply> task_failing(AppState&, CommandArgs) {
    co_return fail(errors::bad_server());
}
// The co_return after the throw makes this function a coroutine, so the exception is raised inside
// the awaitable's body rather than at the moment the function is called.
asio::awaitable<CommandReply> task_throwing(AppState&, CommandArgs) {
    throw std::runtime_error("fault in a command");
    co_return ordered_result();
}
asio::awaitable<CommandReply> task_reading_an_undeclared_key(AppState&, CommandArgs args) {
    co_return nlohmann::ordered_json(args.text("locale"));
}
CommandReply immediate_throwing(AppState&, const CommandArgs&) {
    throw std::runtime_error("fault in a command");
}

struct Case {
    const char* label;
    std::variant<ImmediateBody, TaskBody> body;
    bool resolved;
    nlohmann::ordered_json value;
};

// The one answer of each kind of outcome: a result keeps its key order, a CommandError becomes its JSON
// object, and a fault inside a command still answers "internal" instead of leaving the page waiting.
TEST(CommandRunner, EveryOutcomeOfACommandBecomesExactlyOneAnswer) {
    const std::vector<Case> cases = {
        {"task result", TaskBody{&task_echoing_ordered_result}, true, ordered_result().value()},
        {"task error", TaskBody{&task_failing}, false, errors::bad_server().to_json()},
        {"task throws", TaskBody{&task_throwing}, false, errors::internal().to_json()},
        {"task misreads its arguments", TaskBody{&task_reading_an_undeclared_key}, false,
         errors::internal().to_json()},
        {"immediate throws", ImmediateBody{&immediate_throwing}, false, errors::internal().to_json()},
    };
    // Locals are destroyed in reverse order, so state goes before rt; the rt.stop() at the end
    // ends every task that may still hold state by reference before that happens.
    runtime::Runtime rt({.workers = 1, .blocking_threads = 1});
    platform::RecordingOpener opener;
    AppState state{rt, opener};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CommandSpec spec{"x_command", kArgs, c.body};
        auto responder = std::make_shared<platform::RecordingResponder>();
        platform::CommandCall call{
            .name = "x_command", .args = {{"serverId", "s"}}, .window_label = "main", .responder = responder};
        if (const auto* immediate = std::get_if<ImmediateBody>(&c.body)) {
            run_immediate(state, spec, *immediate, std::move(call));
        } else {
            runtime::spawn_detached(rt.executor(),
                                    run_task(state, spec, std::get<TaskBody>(c.body), std::move(call)));
        }
        const auto answer = responder->wait_for_answer();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->resolved, c.resolved);
        EXPECT_EQ(answer->value.dump(), c.value.dump());  // dump compares key order too
        EXPECT_EQ(responder->answers().size(), 1u);
    }
    rt.stop();
}

}  // namespace
}  // namespace velka::shell
