#include "net/http_engines.hpp"

#include "net/http_engine.hpp"

#include <asio/execution.hpp>
#include <asio/execution_context.hpp>
#include <asio/io_context.hpp>
#include <asio/query.hpp>
#include <asio/strand.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace velka::net {

namespace detail {

// Shared between one execution context's service and the clients that started engines there.
struct EngineRegistry {
    std::mutex mutex;
    bool shut_down = false;
    std::unordered_map<std::uint64_t, std::shared_ptr<HttpEngine>> engines;  // by client
};

}  // namespace detail

namespace {

class EngineService final : public asio::execution_context::service {
  public:
    static asio::execution_context::id id;

    explicit EngineService(asio::execution_context& context)
        : asio::execution_context::service(context), registry_(std::make_shared<detail::EngineRegistry>()) {}

    const std::shared_ptr<detail::EngineRegistry>& registry() const { return registry_; }

  private:
    // The context is going away: its engines must let go of their sockets and timers while it still
    // exists. Outside the lock, since stopping wakes tasks whose teardown may come back here.
    void shutdown() override {
        std::unordered_map<std::uint64_t, std::shared_ptr<HttpEngine>> engines;
        {
            std::lock_guard lock(registry_->mutex);
            registry_->shut_down = true;
            engines.swap(registry_->engines);
        }
        for (const auto& [client, engine] : engines) engine->stop();
    }

    std::shared_ptr<detail::EngineRegistry> registry_;
};

asio::execution_context::id EngineService::id;

// The executor's target when it is of type T. (asio's target() casts without looking at the type.)
template <class T>
const T* target_of(const asio::any_io_executor& executor) {
    return executor.target_type() == typeid(T) ? executor.target<T>() : nullptr;
}

// The executor under the caller's strands (a task may run on a strand of a strand): the engine serves
// every task of the context and must not be tied to one task's strand. Its own lock keeps it consistent
// on any thread.
asio::any_io_executor context_executor(const asio::any_io_executor& executor) {
    using IoStrand = asio::strand<asio::io_context::executor_type>;
    using PoolStrand = asio::strand<asio::thread_pool::executor_type>;
    if (const auto* strand = target_of<asio::strand<asio::any_io_executor>>(executor))
        return context_executor(strand->get_inner_executor());
    if (const auto* strand = target_of<IoStrand>(executor)) return strand->get_inner_executor();
    if (const auto* strand = target_of<PoolStrand>(executor)) return strand->get_inner_executor();
    return executor;
}

std::uint64_t next_client_id() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

HttpEngines::HttpEngines(HttpEngineSettings settings)
    : settings_(std::make_shared<const HttpEngineSettings>(std::move(settings))), id_(next_client_id()) {}

HttpEngines::~HttpEngines() {
    std::vector<Started> started;
    {
        std::lock_guard lock(mutex_);
        started.swap(started_);
    }
    for (const auto& entry : started) {
        std::shared_ptr<HttpEngine> engine;
        if (const auto registry = entry.registry.lock()) {
            std::lock_guard lock(registry->mutex);
            const auto found = registry->engines.find(id_);
            if (found != registry->engines.end()) {
                engine = std::move(found->second);
                registry->engines.erase(found);
            }
        }
        if (engine) engine->stop();
    }
}

Result<std::shared_ptr<HttpEngine>, TransportError> HttpEngines::engine_for(
    const asio::any_io_executor& executor) {
    auto& context = asio::query(executor, asio::execution::context);
    const auto io_executor = context_executor(executor);
    const auto& registry = asio::use_service<EngineService>(context).registry();
    std::lock_guard lock(registry->mutex);
    if (registry->shut_down) {
        return fail(TransportError(TransportErrorKind::other, "the caller's event loop has shut down"));
    }
    auto& slot = registry->engines[id_];
    if (slot) return slot;
    auto started = HttpEngine::start(settings_, io_executor);
    if (!started) {
        registry->engines.erase(id_);
        return fail(TransportError(TransportErrorKind::other, std::move(started).error()));
    }
    slot = std::move(started).value();
    {
        std::lock_guard own(mutex_);
        started_.push_back({registry, slot});
    }
    return slot;
}

}  // namespace velka::net
