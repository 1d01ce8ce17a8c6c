#pragma once
// The verification alone, timed next to the minisign program's own (`minisign -V`) on the same file.

#include "signing_fixture.hpp"

#include <cstdint>

namespace velka::bench {

// Stores a package of `mib` MiB as a download stores it (with the digest when the signature covers it),
// then prints the median time of its verification, of `minisign -V` on the same file, and for a legacy
// signature of the former way (the file read into one buffer first). Returns the exit status.
int time_verification(std::uint64_t mib, update::testing::Algorithm algorithm);

}  // namespace velka::bench
