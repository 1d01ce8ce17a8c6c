#pragma once
// A stretch of this thread's allocations the leak check (LeakSanitizer, in the sanitizer build) never
// reports, for one call into the engine that loses a few blocks of its own. Narrower than a suppression:
// a suppression names a function on the stack, and so would hide whatever our code around the call
// leaks too, since the engine's own frames carry no names. Nothing in other builds.

#if defined(__SANITIZE_ADDRESS__)
#define VELKA_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKA_LEAK_CHECK 1
#endif
#endif

#ifdef VELKA_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace velka::platform::gtk {

class LeakCheckPause {
  public:
#ifdef VELKA_LEAK_CHECK
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    // Not defaulted: a pause is declared for its scope alone, and the compiler must not call it unused.
    LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace velka::platform::gtk
