/*
 * Gathers what a start needs and then decides its role. single_instance_settings_for_process reads
 * the private folder, the working directory and the process's own argument list.
 * start_single_instance then tries the lock file in that folder. A process that gets the lock
 * binds the hand-over socket and keeps both in a guard; one that does not sends its encoded
 * directory and arguments to the socket and reports whether they were taken.
 */
#include "platform/linux/single_instance_linux.hpp"

#include "desktop/handover_message.hpp"
#include "desktop/single_instance_names.hpp"
#include "platform/linux/single_instance_sender.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace velka::platform {

namespace {

std::string current_directory() {
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(std::strlen(buffer.c_str()));
            return buffer;
        }
        // Only ERANGE grows the buffer, doubling from 256 bytes; any other failure, or a buffer
        // already past 1 MiB, gives an empty string.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// The command line as the kernel keeps it: the arguments, each ended by a NUL.
std::vector<std::string> own_command_line() {
    std::vector<std::string> arguments;
    const int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return arguments;
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Splits at each NUL: "a\0b\0" gives {"a","b"}, because the last NUL moves `start` to the end.
    // An empty argument ("a\0\0b\0") is kept as "", and a tail without a final NUL still becomes
    // the last argument.
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\0', start);
        if (end == std::string::npos) end = content.size();
        arguments.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace

Result<SingleInstanceSettings, std::string> single_instance_settings_for_process(
    std::string_view identifier) {
    const auto environment = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
    // The effective uid owns the files this process creates, so it is the owner the folder check
    // must compare against.
    auto folder = single_instance_folder(identifier, environment, ::geteuid());
    if (!folder) return fail(std::move(folder).error());
    SingleInstanceSettings settings;
    settings.folder = std::move(folder).value();
    settings.identifier = std::string(identifier);
    settings.working_directory = current_directory();
    settings.arguments = own_command_line();
    return settings;
}

Result<SingleInstanceStart, std::string> start_single_instance(const SingleInstanceSettings& settings,
                                                               desktop::HandoverCallback on_handover,
                                                               runtime::MainThread& main_thread) {
    const desktop::SingleInstanceNames names = desktop::single_instance_names(settings.identifier);
    const std::string lock_path = settings.folder + "/" + names.mutex;
    const std::string socket_path = settings.folder + "/" + names.window_title;

    auto lock = InstanceLock::try_acquire(lock_path);
    if (!lock) return fail(std::move(lock).error());
    // A lock result holding no lock means another process holds it, so this start hands over. If
    // delivery fails, it runs as unreachable_first with no guard and no socket.
    if (!lock->has_value()) {
        const std::string payload = desktop::encode_handover(settings.working_directory, settings.arguments);
        const HandoverDelivery delivery =
            send_handover(socket_path, static_cast<std::uint32_t>(desktop::kHandoverFormat), payload,
                          settings.send_timeout);
        if (delivery == HandoverDelivery::sent)
            return SingleInstanceStart{desktop::InstanceRole::handed_over, nullptr};
        return SingleInstanceStart{desktop::InstanceRole::unreachable_first, nullptr};
    }

    auto listener =
        HandoverListener::listen(socket_path, std::move(on_handover), main_thread, settings.listener);
    if (!listener) return fail(std::move(listener).error());
    return SingleInstanceStart{
        desktop::InstanceRole::first,
        std::make_unique<SingleInstanceGuard>(std::move(lock).value(), std::move(listener).value())};
}

}  // namespace velka::platform
