#pragma once
// What the game commands need from the rest of the launcher, composed once at start-up. Like the
// application state it belongs to, it must outlive every command task (start-up stops the runtime,
// whose blocking pool may still be running a detection, before it lets go of it).

#include "platform/file_access.hpp"
#include "platform/game_roots.hpp"

#include <asio/thread_pool.hpp>

namespace velka::games {

struct GamesContext {
    asio::thread_pool& blocking_pool;
    platform::GameRoots& roots;
    platform::FileAccess& files;
};

}  // namespace velka::games
