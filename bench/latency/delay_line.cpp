/*
 * Bridges two TUN devices in separate network namespaces with three threads. One thread copies
 * packets from near to far as soon as they are read. A second stamps each far-to-near packet with
 * its due time and queues it in a Hold, and a third takes each packet once it is due and writes it
 * to near. The Hold is the only state the threads share, guarded by its mutex and condition
 * variable. Each descriptor is opened inside its namespace before any thread starts, by moving the
 * calling thread there and back.
 */
#include "delay_line.hpp"

#include <fcntl.h>
#include <linux/if.h>
#include <linux/if_tun.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace velka::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Opens the TUN device `device` of namespace `name`; the calling thread returns to its own namespace.
int open_tun_in(const std::string& name, const std::string& device) {
    // The handle on the current namespace is opened first so that setns can bring the thread back
    // to it afterwards.
    const int own = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    int tun = -1;
    // setns moves only the calling thread, so /dev/net/tun is opened and the device name looked up
    // inside the target namespace.
    if (own >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0) {
        tun = ::open("/dev/net/tun", O_RDWR | O_CLOEXEC);
        struct ifreq request {};
        // IFF_NO_PI leaves off the packet-information header, so each read returns a bare IP
        // packet that can be written to the other device unchanged.
        request.ifr_flags = IFF_TUN | IFF_NO_PI;
        // The request is zeroed and at most IFNAMSIZ - 1 bytes are copied, so the name stays
        // terminated even when it is too long.
        std::strncpy(request.ifr_name, device.c_str(), IFNAMSIZ - 1);
        if (tun >= 0 && ::ioctl(tun, TUNSETIFF, &request) != 0) {
            ::close(tun);
            tun = -1;
        }
        // A failed return to the own namespace counts as a failure of the whole attach.
        if (::setns(own, CLONE_NEWNET) != 0) tun = -1;
    }
    if (own >= 0) ::close(own);
    if (target >= 0) ::close(target);
    return tun;
}

struct Held {
    Clock::time_point due;
    std::vector<char> packet;
};

// Packets waiting out their delay, in arrival order (all share one delay, so also in due order).
class Hold {
  public:
    void put(Held held) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(held));
        }
        ready_.notify_one();
    }

    // Removes the front packet under the lock, then sleeps outside it, so put can keep queuing
    // while this waits; a packet already past its due time returns at once because the absolute
    // deadline has passed.
    Held take_when_due() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        Held next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // An absolute sleep on the monotonic clock: waking is what a condition variable is poor at.
        const auto due = std::chrono::duration_cast<std::chrono::nanoseconds>(next.due.time_since_epoch());
        // Example: a due time of 5.25 s since the clock's epoch gives tv_sec 5 and tv_nsec
        // 250000000.
        const timespec at{static_cast<time_t>(due.count() / 1'000'000'000),
                          static_cast<long>(due.count() % 1'000'000'000)};
        // clock_nanosleep returns the error number instead of setting errno; on EINTR the same
        // absolute deadline is retried, so interruptions add no drift.
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        return next;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Held> queue_;
};

void forward_at_once(int from, int to) {
    std::vector<char> buffer(65536);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n <= 0) return;
        (void)!::write(to, buffer.data(), static_cast<std::size_t>(n));
    }
}

// Each packet gets its own buffer, shrunk to the bytes read and moved into the Hold; the due time
// is taken at read, so a packet read at t with the default delay is due at t + 20 ms.
void forward_delayed(int from, Hold& hold, std::chrono::microseconds delay) {
    for (;;) {
        std::vector<char> packet(65536);
        const ssize_t n = ::read(from, packet.data(), packet.size());
        if (n <= 0) return;
        packet.resize(static_cast<std::size_t>(n));
        hold.put({Clock::now() + delay, std::move(packet)});
    }
}

}  // namespace

int run_delay_line(const DelayLineOptions& options) {
    const int near = open_tun_in(options.near_namespace, options.near_device);
    const int far = open_tun_in(options.far_namespace, options.far_device);
    if (near < 0 || far < 0) {
        std::cerr << "delay line: cannot attach to the TUN devices: " << std::strerror(errno) << "\n";
        return 1;
    }
    // CLOCK_MONOTONIC is the clock steady_clock reads on Linux, so due times compare directly.
    Hold hold;
    // Captures hold by reference; it lives in this frame, which stays until the joins below.
    std::thread outbound([near, far] { forward_at_once(near, far); });
    std::thread inbound([far, &hold, delay = options.delay] { forward_delayed(far, hold, delay); });
    std::thread release([near, &hold] {
        for (;;) {
            const Held held = hold.take_when_due();
            (void)!::write(near, held.packet.data(), held.packet.size());
        }
    });
    // Printed only after both devices are attached and all three threads exist, so whoever waits
    // for it knows forwarding is running.
    std::cout << "ready" << std::endl;
    outbound.join();
    inbound.join();
    release.join();
    return 0;
}

}  // namespace velka::bench
