#pragma once
// The release found by the last successful update check, shared by check_update and install_update.
// The lock is held only while the content is swapped, never across a request, so a plain mutex serves.

#include "update/available_update.hpp"

#include <mutex>
#include <optional>

namespace velka::update {

class PendingUpdate {
  public:
    // A successful check's result replaces whatever was there; nothing means no newer release.
    void replace(std::optional<AvailableUpdate> result);

    // Takes the release out for an installation; the slot is empty afterwards.
    std::optional<AvailableUpdate> take();

    // After a failed installation: the release goes back unless a check has filled the slot meanwhile,
    // whose newer result wins. True when it went back.
    bool put_back(AvailableUpdate release);

    // A copy of the content; only tests look without taking.
    std::optional<AvailableUpdate> peek() const;

  private:
    mutable std::mutex mutex_;
    std::optional<AvailableUpdate> release_;
};

}  // namespace velka::update
