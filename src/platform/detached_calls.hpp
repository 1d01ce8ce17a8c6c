#pragma once
// Blocking calls into an outside service that may never answer (a Secret Service that holds a call
// forever, a bus peer that never replies). Each call runs on a thread of its own and the caller waits for
// it with a deadline, so no caller is held longer than that whatever the service does, and nothing has to
// rely on the service honouring a cancellation. A call that overruns goes on unobserved until it returns
// by itself. After an overrun the service counts as not answering: new calls are refused at once while the
// overrunning call is still running and for a pause after the overrun, so that callers queued behind one
// another (each would wait the whole limit) are answered at once, and no more threads pile onto a service
// that is stuck.

#include "core/result.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace velka::platform {

enum class CallFailure {
    timed_out,  // no answer within the limit; the call goes on in the background
    busy,       // an earlier call timed out (it has not returned yet, or the pause after it is not over);
                // this one was not started
    closed,     // the calls were closed; a call that had started goes on in the background
    failed,     // the call threw, or no thread could be started for it
};

class DetachedCalls {
  public:
    // `limit`: how long a caller waits; `pause`: how long after an overrun new calls are refused.
    DetachedCalls(std::chrono::milliseconds limit, std::chrono::milliseconds pause);
    // Closes: a call still running keeps what it needs and ends on its own.
    ~DetachedCalls();
    DetachedCalls(const DetachedCalls&) = delete;
    DetachedCalls& operator=(const DetachedCalls&) = delete;

    // Runs `work` on a thread of its own and waits until it returns, the limit passes, or close() is
    // called. `work` must own everything it touches: after a time-out it runs on and its result is
    // dropped. `give_up` runs on the caller's thread when the caller stops waiting (to ask the service to
    // drop the call, which it may ignore).
    template <class T>
    Result<T, CallFailure> run(std::function<T()> work, const std::function<void()>& give_up = {}) {
        auto answer = std::make_shared<std::optional<T>>();
        auto fill = [answer, work = std::move(work)] { answer->emplace(work()); };
        if (auto waited = run_erased(std::move(fill), give_up); !waited) return fail(waited.error());
        return std::move(**answer);
    }

    // Ends every wait at once and refuses every later call: nothing waits on the service any more (the
    // end of the process). Idempotent.
    void close();

  private:
    struct Shared;
    // Once this answers success, the thread has finished writing the answer.
    Result<Ok, CallFailure> run_erased(std::function<void()> work, const std::function<void()>& give_up);

    std::chrono::milliseconds limit_;
    std::chrono::milliseconds pause_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace velka::platform
