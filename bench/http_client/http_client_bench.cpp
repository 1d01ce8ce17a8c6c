// Requests per second of the shared HTTP client next to curl's command-line tool, both against the same
// loopback test server with keep-alive: one request at a time over one connection, then many at once.

#include "net/http_client.hpp"
#include "runtime/runtime.hpp"
#include "support/test_http_server.hpp"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/strand.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Defaults that the command line can override. parse rejects any value below 1, so median always
// gets at least one round and each worker is always started.
struct Options {
    int requests = 20000;
    int concurrency = 16;
    int rounds = 5;
};

// Turns a count and a duration into a rate: 20000 requests in 2.5 s give 8000 per second.
double per_second(int requests, Clock::duration elapsed) {
    return requests / std::chrono::duration<double>(elapsed).count();
}

// Takes its vector by value, so sorting leaves the caller's copy alone. For an even count it picks
// the upper middle: with 4 values, index 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// curl with every URL in one config file, so that it reuses its connections as our client does.
double curl_rate(const velka::test::TestHttpServer& server, int requests, int concurrency) {
    const auto config = std::filesystem::temp_directory_path() / "velka-bench-curl.cfg";
    {
        std::ofstream out(config);
        for (int i = 0; i < requests; ++i) {
            // Each URL gets its own output line, and the number in the path makes every request
            // distinct.
            out << "url = \"" << server.url("/r/" + std::to_string(i)) << "\"\noutput = \"/dev/null\"\n";
        }
    }
    std::string command =
        "curl --silent --show-error --no-progress-meter --noproxy '*' --config '" + config.string() + "'";
    // Without --parallel, curl works through the list one transfer at a time, which matches the
    // client's run at concurrency 1.
    if (concurrency > 1) command += " --parallel --parallel-max " + std::to_string(concurrency);
    // The timed span also covers starting the shell and curl and reading the config, costs that
    // the in-process client does not pay.
    const auto start = Clock::now();
    const int status = std::system(command.c_str());
    const auto elapsed = Clock::now() - start;
    std::filesystem::remove(config);
    // std::system returns the shell's status. Any nonzero status ends the benchmark instead of
    // reporting a rate for failed transfers.
    if (status != 0) {
        std::fprintf(stderr, "curl failed (%d)\n", status);
        std::exit(1);
    }
    return per_second(requests, elapsed);
}

// Each worker awaits one reply and its body before sending the next, so it keeps at most one
// request in flight. A failed send or read is counted, and the loop goes on.
asio::awaitable<void> worker(velka::net::HttpClient& client, std::string base, int count,
                             std::atomic<int>& failures) {
    for (int i = 0; i < count; ++i) {
        velka::net::HttpRequest request;
        request.url = base + std::to_string(i);
        auto reply = co_await client.send(std::move(request));
        if (!reply) {
            ++failures;
            continue;
        }
        auto body = co_await reply->read_body(1024);
        if (!body) ++failures;
    }
}

double client_rate(velka::runtime::Runtime& rt, velka::net::HttpClient& client,
                   const velka::test::TestHttpServer& server, int requests, int concurrency) {
    // running counts the workers still going. The last completion handler fulfils the promise that
    // this thread waits on.
    std::atomic<int> failures{0};
    std::atomic<int> running{concurrency};
    std::promise<void> done;
    // Integer division drops the remainder: 1000 requests at concurrency 3 give 333 each, and the
    // rate below counts only the 999 that were sent.
    const int each = requests / concurrency;
    const auto start = Clock::now();
    for (int w = 0; w < concurrency; ++w) {
        // Each worker gets its own strand on the runtime's executor and its own path prefix, /w0/,
        // /w1/ and so on.
        asio::co_spawn(asio::make_strand(rt.executor()),
                       worker(client, server.url("/w" + std::to_string(w) + "/"), each, failures),
                       [&](std::exception_ptr) {
                           if (--running == 0) done.set_value();
                       });
    }
    done.get_future().wait();
    const auto elapsed = Clock::now() - start;
    if (failures > 0) {
        std::fprintf(stderr, "%d requests failed\n", failures.load());
        std::exit(1);
    }
    return per_second(each * concurrency, elapsed);
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag given last with no value reads as 0, which the positivity check rejects.
        const auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (arg == "--requests") {
            options.requests = next();
        } else if (arg == "--concurrency") {
            options.concurrency = next();
        } else if (arg == "--rounds") {
            options.rounds = next();
        } else {
            std::printf("usage: %s [--requests N] [--concurrency C] [--rounds R]\n", argv[0]);
            // Any unrecognised argument prints the usage line, and only --help exits with 0.
            std::exit(arg == "--help" ? 0 : 2);
        }
    }
    if (options.requests < 1 || options.concurrency < 1 || options.rounds < 1) {
        std::fprintf(stderr, "all numbers must be positive\n");
        std::exit(2);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    velka::test::TestHttpServer server({.threads = 4, .record_requests = false});
    server.set_handler(
        [](const velka::test::RecordedRequest&) { return velka::test::Reply::text(200, "ok"); });

    auto settings = velka::net::HttpClientSettings::production();
    // This matches curl's --noproxy '*', so neither side goes through a proxy.
    settings.environment = [](const char*) { return std::optional<std::string>(); };  // no proxy
    auto client = velka::net::HttpClient::create(std::move(settings));
    if (!client) {
        std::fprintf(stderr, "client: %s\n", client.error().c_str());
        return 1;
    }
    velka::runtime::Runtime rt({.workers = 4, .blocking_threads = 1});

    std::printf("%d requests per round, median of %d rounds, loopback, keep-alive\n", options.requests,
                options.rounds);
    // Measures concurrency 1 first, then the configured concurrency. If that is also 1, the same
    // case runs twice.
    for (const int concurrency : {1, options.concurrency}) {
        // The untimed warm-up of at most 1000 requests opens the keep-alive connections before the
        // measured rounds.
        client_rate(rt, **client, server, std::min(options.requests, 1000), concurrency);  // warm-up
        std::vector<double> ours;
        std::vector<double> curls;
        for (int round = 0; round < options.rounds; ++round) {
            ours.push_back(client_rate(rt, **client, server, options.requests, concurrency));
            // Within each round the client and curl alternate, so drift in the machine's load
            // touches both.
            curls.push_back(curl_rate(server, options.requests, concurrency));
        }
        const double ours_median = median(ours);
        const double curl_median = median(curls);
        // The temporary label string lives until the end of this full expression, so its c_str
        // stays valid while printf reads it.
        std::printf("%-28s  curl %9.0f req/s   velka client %9.0f req/s   ratio %.2fx\n",
                    concurrency == 1 ? "one at a time:"
                                     : ("concurrency " + std::to_string(concurrency) + ":").c_str(),
                    curl_median, ours_median, ours_median / curl_median);
    }
    return 0;
}
