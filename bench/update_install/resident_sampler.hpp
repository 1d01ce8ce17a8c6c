#pragma once
// The resident set's two parts, sampled while an installation runs. A mapped file's pages count in the
// resident set (and in its peak, VmHWM) while they are mapped, but they are the page cache's: clean,
// shared, and given back under pressure without swapping. The anonymous part is the memory the
// installation itself holds.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace velka::bench {

class ResidentSampler {
  public:
    ResidentSampler()
        : thread_([this](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}

    // Stops sampling; the peaks are final afterwards.
    void stop() {
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
        sample();
    }

    std::uint64_t peak_anonymous_kib() const { return peak_anonymous_kib_; }
    std::uint64_t peak_file_kib() const { return peak_file_kib_; }

  private:
    void sample() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("RssAnon:")) keep(peak_anonymous_kib_, line);
            if (line.starts_with("RssFile:")) keep(peak_file_kib_, line);
        }
    }
    static void keep(std::uint64_t& peak, const std::string& line) {
        const auto kib = std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
        if (kib > peak) peak = kib;
    }

    std::uint64_t peak_anonymous_kib_ = 0;
    std::uint64_t peak_file_kib_ = 0;
    std::jthread thread_;
};

}  // namespace velka::bench
