// The notifications listeners subscribe to by token: order, removal, and changes made while one runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine {
namespace {

// Listeners run in the order they were added. A token works once: removing b a second time, or
// passing an empty token, returns false and changes nothing.
TEST(SimpleEventTest, ListenersRunInOrderAndLeaveByToken) {
    SimpleEvent event;
    std::vector<std::string> calls;
    const ListenerToken a = event.Add([&] { calls.push_back("a"); });
    const ListenerToken b = event.Add([&] { calls.push_back("b"); });
    event.Add([&] { calls.push_back("c"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    EXPECT_TRUE(event.Remove(b));
    EXPECT_FALSE(event.Remove(b));
    EXPECT_FALSE(event.Remove(ListenerToken{}));
    EXPECT_TRUE(event.Has(a));
    EXPECT_FALSE(event.Has(b));
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));

    event.RemoveAll();
    EXPECT_EQ(event.ListenerCount(), 0u);
    event.Invoke();
    // Still the two entries of the previous Invoke, as the emptied event called nobody.
    EXPECT_EQ(calls.size(), 2u);
}

// Both tokens are the first their event gave out, so they would be mixed up if a token only
// counted within its own event.
TEST(SimpleEventTest, TokenOfAnotherEventRemovesNothing) {
    SimpleEvent first;
    SimpleEvent second;
    int count = 0;
    first.Add([&] { ++count; });
    const ListenerToken other = second.Add([] {});
    EXPECT_FALSE(first.Remove(other));
    first.Invoke();
    EXPECT_EQ(count, 1);
}

TEST(SimpleEventTest, ChangesWhileInvokingTakeEffectSafely) {
    SimpleEvent event;
    std::vector<std::string> calls;
    // Declared before the listeners, which capture them by reference; each gets its value when Add
    // returns, before Invoke reads it.
    ListenerToken later;
    ListenerToken self;
    self = event.Add([&] {
        calls.push_back("self-removing");
        event.Remove(self);
    });
    event.Add([&] {
        calls.push_back("remover");
        event.Remove(later);
        event.Add([&] { calls.push_back("added during invoke"); });
    });
    later = event.Add([&] { calls.push_back("removed before its turn"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing", "remover"}));
    calls.clear();
    event.Invoke();
    // The remover runs again here and adds a further listener, which this Invoke leaves out just
    // as the first one did.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added during invoke"}));
}

// Changes made from inside a nested Invoke, and a listener that clears the whole list: each running
// Invoke finishes the listeners it started with, minus the ones removed meanwhile.
TEST(SimpleEventTest, NestedInvokesAndClearingSeeTheirOwnListeners) {
    SimpleEvent event;
    std::vector<std::string> calls;
    int depth = 0;
    ListenerToken second;
    event.Add([&] {
        calls.push_back("first@" + std::to_string(depth));
        // Only the outermost call nests; without this test each Invoke would start another without
        // end.
        if (depth++ == 0) {
            event.Add([&] { calls.push_back("added@" + std::to_string(depth)); });
            event.Invoke();
        }
        --depth;
    });
    second = event.Add([&] {
        calls.push_back("second@" + std::to_string(depth));
        if (depth == 1)
            event.Remove(second);
    });
    event.Add([&] {
        calls.push_back("clearer@" + std::to_string(depth));
        if (depth == 0)
            event.RemoveAll();
    });

    event.Invoke();
    // The nested Invoke starts with four listeners, including the added one, and second removes
    // itself there at depth 1. Back at depth 0 the outer Invoke skips second, never sees the added
    // one and ends with clearer, which empties the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@0", "first@1", "second@1", "clearer@1", "added@1",
                                               "clearer@0"}));
    EXPECT_EQ(event.ListenerCount(), 0u);
    calls.clear();
    event.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST(SimpleEventTest, ListenerMayDestroyTheEventsOwner) {
    auto owner = std::make_unique<SimpleEvent>();
    int after = 0;
    owner->Add([&] { owner.reset(); });
    owner->Add([&] { ++after; });
    // Taken beforehand, because the first listener sets owner to null while Invoke is still
    // running.
    SimpleEvent* raw = owner.get();
    raw->Invoke();
    EXPECT_EQ(owner, nullptr);
    // The rest of the listeners went with their event; nothing touched freed memory.
    EXPECT_EQ(after, 0);
}

TEST(SignalTest, ArgumentsReachEveryListener) {
    Signal<float> changed;
    std::vector<float> heard;
    changed.Add([&](float value) { heard.push_back(value); });
    // Scaled by ten so that the two entries differ: 1.5 gives 1.5 and 15, which shows both that
    // each listener got the value and in which order.
    changed.Add([&](float value) { heard.push_back(value * 10.0f); });
    changed.Invoke(1.5f);
    EXPECT_EQ(heard, (std::vector<float>{1.5f, 15.0f}));
}

}  // namespace
}  // namespace engine
