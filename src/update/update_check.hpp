#pragma once
// The update check: is a newer signed release of the launcher published? What it finds is remembered in
// PendingUpdate so that the installation installs exactly that release.

#include "core/command_error.hpp"
#include "core/result.hpp"
#include "update/pending_update.hpp"
#include "update/update_transport.hpp"
#include "update/updater.hpp"

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velka::update {

struct UpdateCheck {
    bool configured = true;
    // Both present only when a newer release was found (notes only when it has any).
    std::optional<std::string> version;
    std::optional<std::string> notes;
};

// {"configured", "available", "version", "notes"}, in that order; absent texts are null.
nlohmann::ordered_json to_json(const UpdateCheck& check);

struct UpdateCheckRequest {
    // The result of updates_configured for this build.
    bool configured = false;
    UpdaterConfig config;
    // The launcher's own command-line arguments, kept with a found release for its installer.
    std::vector<std::string> launch_arguments;
};

// Without a configured channel: {"configured": false, ...}, no request, PendingUpdate untouched.
// Otherwise builds the updater ("updater" / "Оновлення недоступні" when it cannot be built, a missing
// transport included), fetches and reads the manifest ("Не вдалося перевірити оновлення" on any failure),
// refuses a download link that breaks the rule ("Посилання на оновлення не пройшло перевірку безпеки"),
// and only then replaces PendingUpdate's content with the result, a release or none.
asio::awaitable<Result<UpdateCheck, CommandError>> check_update(UpdateCheckRequest request,
                                                                UpdateTransportSource transport_source,
                                                                std::shared_ptr<PendingUpdate> pending);

}  // namespace velka::update
