#pragma once
// What the main window says to the user by itself, outside the interface. Ukrainian, as every user
// message of the native side.

#include <string_view>

namespace velka::app {

// Shown when the interface's web process has ended again and again, and the window no longer reloads it.
inline constexpr std::string_view kInterfaceKeepsFailing =
    "Інтерфейс лаунчера кілька разів поспіль аварійно завершив роботу. Закрийте вікно й запустіть KELU "
    "Velka знову.";

}  // namespace velka::app
