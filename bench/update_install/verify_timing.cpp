/*
 * Times package verification on one random package stored in a temporary directory. It times
 * storing it through PackageFile, then verify_package over the stored file, then the minisign tool
 * on the same file with matching key and signature files written beside it. For the legacy
 * algorithm it also times the older paths: taking a digest anyway, and reading the whole file into
 * one buffer. Each figure is the median of kRounds runs; a failed run prints failed instead.
 */
#include "verify_timing.hpp"

#include "update/package_file.hpp"
#include "update/verify_package.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace velka::bench {

namespace {

using namespace velka::update;
using update::testing::Algorithm;
namespace fs = std::filesystem;

// Odd, so the median is one middle run: with 5 runs it is index 2 of the sorted times.
constexpr int kRounds = 5;
// The trusted comment signed into the signature; its version field matches the "0.1.4" passed to
// verify_package below.
constexpr std::string_view kComment = "timestamp:1768471200\tfile:velka-setup.exe\tversion:0.1.4";

// The median of kRounds runs, in seconds; nothing when a run failed.
std::optional<double> median_seconds(const std::function<bool()>& once) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!once()) return std::nullopt;
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void write_lines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& line : lines) out << line << '\n';
}

// The package written through PackageFile in 64 KiB pieces, as the download writes it.
std::unique_ptr<PackageFile> store(const fs::path& root, const Bytes& package, bool take_digest) {
    auto created = PackageFile::create(root, take_digest);
    if (!created) return nullptr;
    auto file = std::move(created).value();
    constexpr std::size_t kPiece = 64 * 1024;
    for (std::size_t at = 0; at < package.size(); at += kPiece) {
        // Only the last piece can be short: a package size that is not a multiple of 64 KiB ends
        // with the remainder.
        const auto piece = as_text(ByteView(package).subspan(at, std::min(kPiece, package.size() - at)));
        if (!file->append(piece)) return nullptr;
    }
    // Any failed create, append or finish returns null, and the caller treats that as a failed
    // run.
    if (!file->finish()) return nullptr;
    return file;
}

void print(const char* what, const std::optional<double>& seconds) {
    if (seconds) {
        std::printf("  %-52s %7.3f s\n", what, *seconds);
    } else {
        std::printf("  %-52s failed\n", what);
    }
}

}  // namespace

int time_verification(std::uint64_t mib, Algorithm algorithm) {
    const auto root = fs::temp_directory_path() / ("velka-bench-verify-" + std::to_string(getpid()));
    fs::create_directories(root);

    // Filled 8 bytes at a time from a fixed seed, so every run signs the same bytes; mib << 20 is
    // always a multiple of 8, so no tail is left unfilled.
    Bytes package(mib << 20);
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= package.size(); i += 8) {
        const auto word = random();
        std::memcpy(package.data() + i, &word, 8);
    }
    const auto key = update::testing::make_key_pair({1, 2, 3, 4, 5, 6, 7, 8});
    const auto signature_lines = update::testing::signature_lines(key, package, algorithm, kComment);
    const auto key_lines = update::testing::public_key_lines(key);
    const auto signature = update::testing::encode_file(signature_lines);
    const auto public_key = update::testing::encode_file(key_lines);
    const bool prehashed = algorithm == Algorithm::prehashed;

    std::printf("%llu MiB package, %s signature (median of %d runs, the file in the page cache):\n",
                static_cast<unsigned long long>(mib), prehashed ? "prehashed (ED)" : "legacy (Ed)", kRounds);
    // Each stored copy is removed again outside the time taken.
    const auto store_time = [&](bool take_digest) -> std::optional<double> {
        std::vector<double> times;
        for (int i = 0; i < kRounds; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto stored = store(root, package, take_digest);
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            // The time is recorded before the null check, but a failed store ends the whole
            // measurement with nothing.
            if (!stored) return std::nullopt;
            remove_staged_package(stored->staged());
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    print(prehashed ? "stored with its digest" : "stored without a digest (as now)", store_time(prehashed));
    // The legacy signature needs no digest, so this row shows the extra cost of taking one anyway.
    if (!prehashed) print("stored with a digest (as before)", store_time(true));

    // A digest is taken only when signature_covers_digest says the signature covers it.
    const auto file = store(root, package, signature_covers_digest(signature));
    package = Bytes();
    if (!file) {
        std::fprintf(stderr, "cannot store the package\n");
        return 1;
    }
    // map_bytes is a callable, so the file is mapped only when verify_package asks for it; it
    // captures file by reference, which lives until this function returns.
    const StoredPackage stored{.digest = file->digest(), .map_bytes = [&file] { return file->map_bytes(); }};
    print(prehashed ? "verified over the digest" : "verified over the mapped file",
          median_seconds([&] { return verify_package(stored, signature, public_key, "0.1.4", true).ok(); }));
    if (!prehashed) {
        // The stream and buffer are created inside the timed lambda, so every run includes reading
        // the whole file.
        print("verified over the file read into one buffer (before)", median_seconds([&] {
                  std::ifstream in(file->staged().file, std::ios::binary);
                  Bytes bytes(file->size());
                  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
                  return in && verify_package(bytes, signature, public_key, "0.1.4", true).ok();
              }));
    }

    write_lines(root / "release.pub", key_lines);
    write_lines(root / "release.minisig", signature_lines);
    // Each path is put in single quotes for the shell; all output is discarded, so only the exit
    // status counts.
    const std::string command = "minisign -V -q -p '" + (root / "release.pub").string() + "' -m '" +
                                file->staged().file.string() + "' -x '" +
                                (root / "release.minisig").string() + "' >/dev/null 2>&1";
    // std::system returns the shell's wait status, which is 0 only when the command exited with 0.
    print("minisign -V on the same file", median_seconds([&] { return std::system(command.c_str()) == 0; }));

    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing; the function still returns 0.
    fs::remove_all(root, ignored);
    return 0;
}

}  // namespace velka::bench
