/*
 * Tests a list of listeners that can be changed while it is being called. Subscribe and
 * Unsubscribe replace the whole list instead of editing it, HolderAction returns the current list,
 * and Invoke works through the list it found when it started. The first group checks order,
 * removal, clearing and exceptions on one thread by reading a log of letters. The second group
 * runs the same operations from several threads and counts calls to show that no change is lost.
 */
#include "core_extensions/events/event_holder.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

// Writes its letter into a shared log each time it is called, so a test can read the order of the calls.
struct Recorder {
    // Not owned: the log has to outlive the recorder and the listeners made from it.
    std::string* log;
    char letter;
    void Record() { log->push_back(letter); }
    // Builds a new listener on each call. Two made from the same recorder compare equal, which is
    // what lets a test unsubscribe with a fresh one instead of keeping the original.
    Listener AsListener() { return Listener::FromMethod(*this, &Recorder::Record); }
};

class EventHolderTest : public testing::Test {
protected:
    std::string log;
    Recorder a{&log, 'A'};
    Recorder b{&log, 'B'};
    Recorder c{&log, 'C'};
    EventHolder holder;
};

// A new holder has a real list with one non-empty entry, so the sizes expected in other tests are
// one higher than the number of listeners they attached.
TEST_F(EventHolderTest, StartsWithOneListenerThatDoesNothing) {
    const auto list = holder.HolderAction();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_FALSE(list->front().IsEmpty());
    holder.Invoke();
    EXPECT_EQ(log, "");
}

TEST_F(EventHolderTest, DoNothingListenerStaysFirst) {
    const Listener doNothing = holder.HolderAction()->front();
    holder.Subscribe(a.AsListener());
    holder.Subscribe(b.AsListener());
    holder.Unsubscribe(a.AsListener());
    const auto list = holder.HolderAction();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->front(), doNothing);
    EXPECT_EQ(list->back(), b.AsListener());
}

// The search runs from the back: from A B A C the second A goes first and leaves A B C, and the
// next removal leaves B C.
TEST_F(EventHolderTest, UnsubscribeRemovesOnlyTheLastOccurrence) {
    holder.Subscribe(a.AsListener());
    holder.Subscribe(b.AsListener());
    holder.Subscribe(a.AsListener());
    holder.Subscribe(c.AsListener());
    holder.Invoke();
    EXPECT_EQ(log, "ABAC");

    holder.Unsubscribe(a.AsListener());
    log.clear();
    holder.Invoke();
    EXPECT_EQ(log, "ABC");

    holder.Unsubscribe(a.AsListener());
    log.clear();
    holder.Invoke();
    EXPECT_EQ(log, "BC");
}

TEST_F(EventHolderTest, UnsubscribingAStrangerLeavesTheListAsItIs) {
    holder.Subscribe(a.AsListener());
    const auto before = holder.HolderAction();
    holder.Unsubscribe(b.AsListener());
    // Compares the list pointers, not their contents: when nothing matches, the current list stays
    // in place and no copy is swapped in.
    EXPECT_EQ(holder.HolderAction(), before);
}

// A list that was already handed out never changes. The first still has one entry after the
// subscribe, and the second still has two after the unsubscribe.
TEST_F(EventHolderTest, EveryChangeSwapsInANewList) {
    const auto first = holder.HolderAction();
    holder.Subscribe(a.AsListener());
    const auto second = holder.HolderAction();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->size(), 1u);
    holder.Unsubscribe(a.AsListener());
    EXPECT_NE(holder.HolderAction(), second);
    EXPECT_EQ(second->size(), 2u);
}

// Clearing also drops the do-nothing listener and leaves a null list, which Invoke and Unsubscribe
// both accept. The next Subscribe starts a list with just its own listener, so the size is 1 here
// and not 2.
TEST_F(EventHolderTest, ClearListenerEmptiesTheListCompletely) {
    holder.Subscribe(a.AsListener());
    holder.ClearListener();
    EXPECT_EQ(holder.HolderAction(), nullptr);
    holder.Invoke();
    EXPECT_EQ(log, "");
    holder.Unsubscribe(a.AsListener());
    EXPECT_EQ(holder.HolderAction(), nullptr);

    holder.Subscribe(b.AsListener());
    const auto list = holder.HolderAction();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front(), b.AsListener());
    holder.Invoke();
    EXPECT_EQ(log, "B");
}

TEST_F(EventHolderTest, EmptyListenerIsNotAttached) {
    holder.Subscribe(Listener());
    EXPECT_EQ(holder.HolderAction()->size(), 1u);
}

// The exception leaves Invoke and reaches the caller, so B is not called. The second Invoke gives
// the same log, because the list is still complete.
TEST_F(EventHolderTest, ThrowingListenerStopsTheOnesAfterIt) {
    auto fail = [this] {
        log.push_back('!');
        throw std::runtime_error("listener failed");
    };
    holder.Subscribe(a.AsListener());
    holder.Subscribe(Listener::FromCallable(fail));
    holder.Subscribe(b.AsListener());
    EXPECT_THROW(holder.Invoke(), std::runtime_error);
    EXPECT_EQ(log, "A!");
    // The failure detaches nothing.
    log.clear();
    EXPECT_THROW(holder.Invoke(), std::runtime_error);
    EXPECT_EQ(log, "A!");
}

// The first Invoke still calls A and does not yet call C, as it keeps to the list it started with.
// The second sees the new list, where C was added at the end.
TEST_F(EventHolderTest, ListenersChangedDuringInvokeApplyFromTheNextInvoke) {
    auto detachAAttachC = [this] {
        log.push_back('*');
        holder.Unsubscribe(a.AsListener());
        holder.Subscribe(c.AsListener());
    };
    holder.Subscribe(Listener::FromCallable(detachAAttachC));
    holder.Subscribe(a.AsListener());
    holder.Subscribe(b.AsListener());
    holder.Invoke();
    EXPECT_EQ(log, "*AB");
    log.clear();
    holder.Invoke();
    EXPECT_EQ(log, "*BC");
}

// Clearing swaps the holder's list for null, but the running Invoke keeps its own hold on the old
// one and so still reaches B.
TEST_F(EventHolderTest, ClearListenerDuringInvokeFinishesTheRunningList) {
    auto clear = [this] { holder.ClearListener(); };
    holder.Subscribe(a.AsListener());
    holder.Subscribe(Listener::FromCallable(clear));
    holder.Subscribe(b.AsListener());
    holder.Invoke();
    EXPECT_EQ(log, "AB");
    log.clear();
    holder.Invoke();
    EXPECT_EQ(log, "");
}

// Each thread attaches its own targets; a lost compare-and-swap would drop some of them.
class ConcurrentHolderTest : public testing::Test {
protected:
    static constexpr int kThreads = 8;
    static constexpr int kPerThread = 300;

    struct Target {
        std::atomic<int> calls{0};
        // Relaxed order is enough, since only the count matters and the tests read it after
        // joining the threads that made the calls.
        void Call() { calls.fetch_add(1, std::memory_order_relaxed); }
        Listener AsListener() { return Listener::FromMethod(*this, &Target::Call); }
    };

    // Gives each thread its own number and returns only when all of them are joined, so the checks
    // that follow see finished work.
    template <typename Work>
    void RunOnThreads(Work work) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([this, t, work] { work(t); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    // Each thread owns a separate block of targets: thread 2 with index 5 gets 2 * 300 + 5 = 605.
    Target& TargetOf(int thread, int i) { return targets[static_cast<size_t>(thread * kPerThread + i)]; }

    // Created at full size at once. An atomic can be neither copied nor moved, so the vector
    // cannot grow, and the listeners rely on the targets staying where they are.
    std::vector<Target> targets = std::vector<Target>(kThreads * kPerThread);
    EventHolder holder;
};

TEST_F(ConcurrentHolderTest, SubscribesFromSeveralThreadsAreAllKept) {
    RunOnThreads([this](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            holder.Subscribe(TargetOf(t, i).AsListener());
        }
    });
    // 8 threads with 300 targets each, plus the do-nothing listener, make 2401.
    EXPECT_EQ(holder.HolderAction()->size(), 1u + kThreads * kPerThread);
    holder.Invoke();
    for (const Target& target : targets) {
        ASSERT_EQ(target.calls.load(), 1);
    }
}

TEST_F(ConcurrentHolderTest, MixedSubscribesAndUnsubscribesAreNotLost) {
    // Every thread detaches everything it attached; whatever interleaving happens, only the do-nothing
    // listener may be left, and the later subscribes must all survive.
    RunOnThreads([this](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            holder.Subscribe(TargetOf(t, i).AsListener());
            holder.Unsubscribe(TargetOf(t, i).AsListener());
        }
        holder.Subscribe(TargetOf(t, 0).AsListener());
    });
    const auto list = holder.HolderAction();
    // Each thread leaves only its target 0, attached again after the loop, so 8 listeners and the
    // do-nothing one remain. Target 1 was detached and must not be called.
    EXPECT_EQ(list->size(), 1u + kThreads);
    holder.Invoke();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(TargetOf(t, 0).calls.load(), 1);
        EXPECT_EQ(TargetOf(t, 1).calls.load(), 0);
    }
}

// One thread invokes without pause while the others subscribe. How often a target is called
// depends on timing, so the test compares counts with each other instead of expecting fixed
// numbers.
TEST_F(ConcurrentHolderTest, InvokeDuringSubscribesCallsConsistentLists) {
    std::atomic<bool> isDone{false};
    std::thread invoker([this, &isDone] {
        while (!isDone.load()) {
            holder.Invoke();
        }
    });
    RunOnThreads([this](int t) {
        for (int i = 0; i < kPerThread; ++i) {
            holder.Subscribe(TargetOf(t, i).AsListener());
        }
    });
    // Must come before the join, because the invoker loops until it sees the flag. The join in
    // turn has to come before the counts are read, while they can no longer change.
    isDone.store(true);
    invoker.join();
    EXPECT_EQ(holder.HolderAction()->size(), 1u + kThreads * kPerThread);
    // Each thread attaches its targets in order, so every list that holds a later target holds the earlier
    // ones too: no target can have been called more often than the one its thread attached before it.
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 1; i < kPerThread; ++i) {
            ASSERT_LE(TargetOf(t, i).calls.load(), TargetOf(t, i - 1).calls.load()) << t << " " << i;
        }
    }
}

}  // namespace
}  // namespace CoreExtensions
