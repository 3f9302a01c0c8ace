/*
 * Checks how numbered events attach, trigger and detach listeners through the static EventManager.
 * Recorders append their letter to one string, so the text left after a trigger shows which
 * listeners ran, how often and in what order. Listeners and the index counter are static state:
 * the fixture empties the registry around each test, while the counter keeps running, so its
 * starting values are captured in a global test environment. Several tests change the registry
 * from inside a running trigger, which must keep to the listeners it started with.
 */
#include "core_extensions/events/event_manager.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

// The counter is process-wide and never restarts, so its first two numbers are taken before any test runs.
struct FirstIndices : testing::Environment {
    // A drawn index replaces -1, so a leftover -1 means that SetUp did not run.
    static inline int32_t first = -1;
    static inline int32_t second = -1;
    void SetUp() override {
        // Two separate statements fix the order of the draws, so first must be 0 and second must
        // be 1.
        first = EventManager::NextIndex();
        second = EventManager::NextIndex();
    }
};
// Registration happens during static initialisation, before RUN_ALL_TESTS starts. GoogleTest takes
// ownership of the environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment* const kFirstIndices =
    testing::AddGlobalTestEnvironment(new FirstIndices);

// A listener made here targets this very object, and the object writes through a pointer to the
// test's string. Both must therefore stay alive while the listener can still be triggered.
struct Recorder {
    std::string* log;
    char letter;
    void Record() { log->push_back(letter); }
    Listener AsListener() { return Listener::FromMethod(*this, &Recorder::Record); }
};

// The registry is shared by the whole process; every test starts and ends with it empty.
class EventManagerTest : public testing::Test {
protected:
    void SetUp() override { EventManager::ClearListeners(); }
    // Clearing afterwards matters because the registered listeners target members of a fixture
    // that is about to be destroyed.
    void TearDown() override { EventManager::ClearListeners(); }

    std::string log;
    Recorder a{&log, 'A'};
    Recorder b{&log, 'B'};
    Recorder c{&log, 'C'};
};

TEST_F(EventManagerTest, NextIndexStartsAtZeroAndCounts) {
    EXPECT_EQ(FirstIndices::first, 0);
    EXPECT_EQ(FirstIndices::second, 1);
    const int32_t next = EventManager::NextIndex();
    // Other tests in the same process may have drawn numbers already, so only a lower bound is
    // certain here. The step of exactly one is checked on the next draw.
    EXPECT_GE(next, 2);
    EXPECT_EQ(EventManager::NextIndex(), next + 1);
}

TEST_F(EventManagerTest, TriggerOfANumberWithoutListenersDoesNothing) {
    EventManager::TriggerAction(42);
    // Removing from a number that has no listeners must be harmless, and must not leave anything
    // behind for the second trigger to run.
    EventManager::RemoveAction(42, a.AsListener());
    EventManager::TriggerAction(42);
    EXPECT_EQ(log, "");
}

TEST_F(EventManagerTest, RepeatedListenerRunsPerOccurrenceAndLeavesFromTheEnd) {
    EventManager::AddAction(5, a.AsListener());
    EventManager::AddAction(5, b.AsListener());
    EventManager::AddAction(5, a.AsListener());
    EventManager::TriggerAction(5);
    EXPECT_EQ(log, "ABA");

    log.clear();
    // One call takes out one occurrence, the last: A, B, A becomes A, B. Removing the first one
    // would leave "BA" instead.
    EventManager::RemoveAction(5, a.AsListener());
    EventManager::TriggerAction(5);
    EXPECT_EQ(log, "AB");

    log.clear();
    EventManager::RemoveAction(5, a.AsListener());
    // By now no A is left, so this second removal must change nothing and leave B in place.
    EventManager::RemoveAction(5, a.AsListener());
    EventManager::TriggerAction(5);
    EXPECT_EQ(log, "B");
}

TEST_F(EventManagerTest, NumbersAreIndependentAndAnyIntWorks) {
    const int32_t ids[] = {-7, 0, std::numeric_limits<int32_t>::max()};
    EventManager::AddAction(ids[0], a.AsListener());
    EventManager::AddAction(ids[1], b.AsListener());
    EventManager::AddAction(ids[2], c.AsListener());
    for (const int32_t id : ids) {
        EventManager::TriggerAction(id);
    }
    EXPECT_EQ(log, "ABC");
    // A is attached under ids[0], not ids[1]. Removing it under the wrong number must leave the
    // entry at ids[0] alone.
    EventManager::RemoveAction(ids[1], a.AsListener());
    log.clear();
    EventManager::TriggerAction(ids[0]);
    EXPECT_EQ(log, "A");
}

TEST_F(EventManagerTest, ListenerThatDetachesItselfDoesNotStopTheOthers) {
    Listener self;
    // The listener can only be built once the lambda exists, so self is captured by reference and
    // filled in afterwards. The lambda needs a name because the listener targets that object and
    // not a copy.
    auto detachSelf = [this, &self] {
        log.push_back('*');
        EventManager::RemoveAction(3, self);
    };
    self = Listener::FromCallable(detachSelf);
    EventManager::AddAction(3, a.AsListener());
    EventManager::AddAction(3, self);
    EventManager::AddAction(3, b.AsListener());
    EventManager::TriggerAction(3);
    // B still runs although the entry before it vanished in mid-trigger. Stepping through the live
    // list by position could skip it.
    EXPECT_EQ(log, "A*B");
    log.clear();
    EventManager::TriggerAction(3);
    EXPECT_EQ(log, "AB");
}

TEST_F(EventManagerTest, ListenerAttachedDuringATriggerRunsFromTheNextOne) {
    auto attach = [this] {
        EventManager::AddAction(3, c.AsListener());
        EventManager::AddAction(4, c.AsListener());
    };
    EventManager::AddAction(3, Listener::FromCallable(attach));
    EventManager::AddAction(3, a.AsListener());
    EventManager::TriggerAction(3);
    // C was added to number 3 while 3 was being triggered, so it is missing from this run. Its
    // entry under 4 is there for the next trigger of 4.
    EXPECT_EQ(log, "A");
    log.clear();
    EventManager::TriggerAction(4);
    EXPECT_EQ(log, "C");
    log.clear();
    EventManager::TriggerAction(3);
    // This trigger attaches C once more, again only for the trigger after it.
    EXPECT_EQ(log, "AC");
}

TEST_F(EventManagerTest, ClearListenersForgetsEveryNumberButNotTheCounter) {
    const int32_t first = EventManager::NextIndex();
    const int32_t second = EventManager::NextIndex();
    EventManager::AddAction(first, a.AsListener());
    EventManager::AddAction(second, b.AsListener());
    EventManager::ClearListeners();
    EventManager::TriggerAction(first);
    EventManager::TriggerAction(second);
    EXPECT_EQ(log, "");
    // Restarting the counter on a clear could hand out numbers still held elsewhere, so the next
    // draw must continue after second.
    EXPECT_EQ(EventManager::NextIndex(), second + 1);

    EventManager::AddAction(first, c.AsListener());
    EventManager::TriggerAction(first);
    EXPECT_EQ(log, "C");
}

TEST_F(EventManagerTest, ClearListenersDuringATriggerFinishesThatTrigger) {
    auto clear = [] { EventManager::ClearListeners(); };
    EventManager::AddAction(8, Listener::FromCallable(clear));
    EventManager::AddAction(8, a.AsListener());
    // The clearing listener runs first, yet A must still run in this pass; the second trigger then
    // finds nothing.
    EventManager::TriggerAction(8);
    EXPECT_EQ(log, "A");
    log.clear();
    EventManager::TriggerAction(8);
    EXPECT_EQ(log, "");
}

TEST_F(EventManagerTest, FailureReachesTheTriggerAndSkipsLaterListeners) {
    auto fail = [] { throw std::logic_error("listener failed"); };
    EventManager::AddAction(9, a.AsListener());
    EventManager::AddAction(9, Listener::FromCallable(fail));
    EventManager::AddAction(9, b.AsListener());
    // The exception passes through TriggerAction to the caller. A ran before the throw, and B,
    // attached after the failing listener, is not reached.
    EXPECT_THROW(EventManager::TriggerAction(9), std::logic_error);
    EXPECT_EQ(log, "A");
}

}  // namespace
}  // namespace CoreExtensions
