#pragma once
// The installation of the release the last check found: the package downloaded into a fresh private
// folder (so that memory holds one piece of it at a time; hashed as it is written when its signature
// covers the digest), its signature verified, and only then the installer named and started. Success means
// the installer runs and the caller must end the launcher; every failure removes the folder and puts the
// release back so that the user can try again.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "platform/installer_starter.hpp"
#include "update/pending_update.hpp"
#include "update/update_transport.hpp"

#include <asio/awaitable.hpp>
#include <asio/thread_pool.hpp>

#include <filesystem>
#include <functional>
#include <memory>

namespace velka::update {

// The application's clean-up before it ends (the window state among it). It runs where the application
// keeps its windows, so the installation waits for it without holding a thread.
using BeforeExit = std::function<asio::awaitable<void>()>;

// How the launcher hands over to an installer; composed at start-up.
struct InstallerHandOver {
    // Starts the installer program; null where no installer can be started at all.
    std::shared_ptr<platform::InstallerStarter> starter;
    // Runs before the installer is started; empty runs nothing.
    BeforeExit before_exit;
    // Ends the launcher once its installer runs, so that the installer can replace it. Required for an
    // installation to finish; production passes end_process_for_installer.
    std::function<void()> exit_process;
    // Where the fresh package folder is made; empty means the user's temporary folder.
    std::filesystem::path temp_root;
};

// Ends the process at once with exit code 0: no clean-up beyond before_exit, which has run already.
[[noreturn]] void end_process_for_installer();

// The file name the package is written under: "kelu-velka-launcher-installer" and the kind's extension.
inline constexpr std::string_view kInstallerFileStem = "kelu-velka-launcher-installer";

// Success: the installer was started and exit_process called (which in production does not return).
// "no_update" when nothing is pending; "update_failed" when the download, the signature, the package
// kind, the file or the start fails (the release then goes back into PendingUpdate unless a newer check
// result arrived meanwhile). Blocking steps run on `blocking`.
asio::awaitable<Result<Ok, CommandError>> install_update(std::shared_ptr<PendingUpdate> pending,
                                                         UpdateTransportSource transport_source,
                                                         InstallerHandOver hand_over,
                                                         asio::thread_pool& blocking);

}  // namespace velka::update
