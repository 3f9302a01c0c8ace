// Objects a runtime keeps found for its callers (a manager, the main camera): each runtime keeps its own,
// kept in the runtime and not in the thread, so nothing on a thread points into a runtime that has ended
// while its object table serves another thread (the threaded case is what CI's ThreadSanitizer run of
// --balance checks).

#include "engine/core/runtime_cache.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/runtime_scope.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

class Beacon : public Component {
    ENGINE_COMPONENT("Beacon")
};

Beacon* MakeBeacon(Harness& harness) {
    RuntimeScope scope(harness.GetRuntime());
    return harness.GetScene().CreateObject("Beacon").AddComponent<Beacon>();
}

TEST(RuntimeCache, EachRuntimeKeepsItsOwnAndADestroyedObjectReadsAsNone) {
    Harness first;
    Harness second;
    Beacon* firstBeacon = MakeBeacon(first);
    Beacon* secondBeacon = MakeBeacon(second);
    {
        RuntimeScope scope(first.GetRuntime());
        RuntimeCache<Beacon>::Set(firstBeacon);
    }
    {
        RuntimeScope scope(second.GetRuntime());
        EXPECT_EQ(RuntimeCache<Beacon>::Get(), nullptr);
        RuntimeCache<Beacon>::Set(secondBeacon);
    }
    RuntimeScope scope(first.GetRuntime());
    EXPECT_EQ(RuntimeCache<Beacon>::Get(), firstBeacon);
    first.GetScene().Destroy(&firstBeacon->GetGameObject());
    first.Advance();
    EXPECT_EQ(RuntimeCache<Beacon>::Get(), nullptr);
}

}  // namespace
}  // namespace engine
