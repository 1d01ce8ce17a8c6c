// JavaScriptCore (built without RTTI) keeps its own std::shared_ptr objects: a context's VM holds its
// thread group in one, and each thread registered in the group holds a weak_ptr to it, so releasing the
// VM takes the shared_ptr's out-of-line "last use" path. That path is an inline function every module
// compiles for itself; an executable that exports its copy makes the library call that copy instead.
// In a sanitizer build our copy checks the control block's dynamic type, which a library without RTTI
// cannot give, and the check fails on a block that is perfectly fine.
#include <jsc/jsc.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(EngineRelease, AContextIsReleasedWhileThisProcessUsesWeakPointersOfItsOwn) {
    // Our own last release through the out-of-line path, so that this test executable has its copy of it,
    // as the launcher does.
    auto mine = std::make_shared<int>(1);
    const std::weak_ptr<int> watcher = mine;
    mine.reset();
    EXPECT_TRUE(watcher.expired());

    JSCContext* context = jsc_context_new();
    JSCValue* value = jsc_context_evaluate(context, "20 + 22", -1);
    EXPECT_EQ(jsc_value_to_int32(value), 42);
    g_object_unref(value);
    g_object_unref(context);
}

}  // namespace
