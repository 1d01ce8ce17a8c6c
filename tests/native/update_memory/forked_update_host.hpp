#pragma once
// An update host in a process of its own, for measuring what the installation holds in memory: the
// packages it serves (and the copies its server makes of them) live in the child, so that nothing of
// them counts in the process that installs. It publishes one manifest per package, at
// "/<name>/latest.json", signed with a key made in the child.
//
// Construct it before the calling process starts any thread: it forks.

#include "signing_fixture.hpp"

#include "support/test_certificates.hpp"
#include "update/update_transport.hpp"
#include "update/updater.hpp"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace velka::update::testing {

struct HostedPackage {
    std::string name;
    std::uint64_t size = 0;  // "MZ" and bytes that do not compress, like a real installer
    Algorithm algorithm = Algorithm::prehashed;
    bool announce_length = true;  // else chunked without a length
};

class ForkedUpdateHost {
  public:
    explicit ForkedUpdateHost(std::vector<HostedPackage> packages);
    ~ForkedUpdateHost();
    ForkedUpdateHost(const ForkedUpdateHost&) = delete;
    ForkedUpdateHost& operator=(const ForkedUpdateHost&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // A transport that reaches this host (and trusts only its test CA), with the given limits.
    UpdateTransportSettings transport_settings(UpdateTransportLimits limits) const;
    // The updater settings of a build whose update host is this one, for the package named `name`.
    UpdaterConfig config(const std::string& name) const;

  private:
    test::TestCertificateAuthority ca_;
    pid_t child_ = -1;
    int alive_ = -1;  // closing it ends the child
    std::string port_;
    std::string public_key_;
    std::string error_;
};

}  // namespace velka::update::testing
