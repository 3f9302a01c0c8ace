// Programming errors stop the program with a line that says where, what and how to fix it: the assertion
// itself, the current runtime asked for where there is none, and a frame started from inside a frame.
// Release builds compile the assertions out and never evaluate their conditions.

#include <thread>

#include <gtest/gtest.h>

#include "engine/core/assertion.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Advances its own runtime from inside a frame: the misuse under test.
class FrameFromInside : public Component {
    ENGINE_COMPONENT("FrameFromInside")
public:
    void OnFrame() override { Runtime::Current().Frame(); }
};

class AssertionDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kAssertionsActive)
            GTEST_SKIP() << "assertions are compiled out of this build";
        // Each death test runs in a fresh process of its own, so no state of other tests leaks in.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(AssertionDeathTest, AFailedAssertionNamesThePlaceTheConditionAndTheFix) {
    EXPECT_DEATH(STONESPRINT_ASSERT(1 + 1 == 3, "count again"),
                 "assertion_test\\.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3: count again");
}

TEST_F(AssertionDeathTest, CurrentWithoutARuntimeSaysHowToGetOne) {
    EXPECT_DEATH(std::thread([] { (void)Runtime::Current(); }).join(),
                 "assertion failed: current != nullptr: no runtime is current on this thread: make an "
                 "engine::Runtime \\(or a Harness\\) first");
}

TEST_F(AssertionDeathTest, AFrameFromInsideAFrameSaysWhereFramesBelong) {
    EXPECT_DEATH(
        {
            Harness harness;
            harness.GetScene().CreateObject("Driver").AddComponent<FrameFromInside>();
            harness.Advance();
        },
        "assertion failed: !isInFrame: Runtime::Frame was called from inside a frame of the same runtime");
}

TEST(Assertion, APassingAssertionAndAProperFrameGoOnQuietly) {
    Harness harness;
    STONESPRINT_ASSERT(Runtime::HasCurrent(), "a harness makes its runtime current");
    EXPECT_EQ(&Runtime::Current(), &harness.GetRuntime());
    harness.Advance(3);
    EXPECT_EQ(Time::FrameCount(), 3);
}

TEST(Assertion, ReleaseBuildsDoNotEvaluateTheCondition) {
    if (kAssertionsActive)
        GTEST_SKIP() << "assertions are active in this build";
    int evaluations = 0;
    STONESPRINT_ASSERT(++evaluations == 0, "never evaluated");
    EXPECT_EQ(evaluations, 0);
}

}  // namespace
}  // namespace engine
