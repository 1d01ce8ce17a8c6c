#include "games/detect_games.hpp"

#include "runtime/runtime.hpp"

namespace velka::games {

asio::awaitable<Result<GameDetection, CommandError>> run_detection(GamesContext& context) {
    platform::GameRoots& roots = context.roots;
    platform::FileAccess& files = context.files;
    try {
        co_return co_await runtime::run_blocking(context.blocking_pool,
                                                 [&roots, &files] { return scan_games(roots, files); });
    } catch (...) {
        // A back-end that throws (out of memory included) must not take the command task down with it.
    }
    co_return fail(errors::internal());
}

asio::awaitable<Result<nlohmann::ordered_json, CommandError>> detect_games(GamesContext& context) {
    Result<GameDetection, CommandError> detection = co_await run_detection(context);
    if (!detection) co_return fail(std::move(detection).error());
    co_return detection->to_json();
}

}  // namespace velka::games
