/*
 * Checks the Listener value type: what it calls, when two listeners are equal, and when one is
 * empty. Listeners are built from a method and its target, a free function or a callable object,
 * then called or compared. Equality rests on the pair of function and target object, which is what
 * lets a listener be rebuilt later and still match the earlier one. The helper types count their
 * calls so that a call on the wrong object or method shows up.
 */
#include "core_extensions/events/listener.h"

#include <gtest/gtest.h>

namespace CoreExtensions {
namespace {

// This count outlives a single test, so the test that reads it sets it back to zero first.
int freeCalls = 0;
void CountFreeCall() {
    ++freeCalls;
}
void OtherFreeFunction() {}

struct Counter {
    int hits = 0;
    int misses = 0;
    void Hit() { ++hits; }
    void Miss() { ++misses; }
    void Peek() const {}
};

// The virtual destructor and the data member give this base a size of its own, which pushes the
// next base away from the start of the object.
struct OtherBase {
    virtual ~OtherBase() = default;
    int otherValue = 0;
};

// The second base puts Counter at a non-zero offset inside the object, so the stored target must be adjusted.
struct DerivedCounter : OtherBase, Counter {
    virtual void Shout() {}
};

// Overriding Shout makes dispatch visible: shouts rises only if the call reaches the override and
// not the empty base version.
struct LouderCounter : DerivedCounter {
    int shouts = 0;
    void Shout() override { ++shouts; }
};

TEST(ListenerTest, CallsTheMethodOnItsTarget) {
    Counter first;
    Counter second;
    Listener::FromMethod(first, &Counter::Hit)();
    Listener::FromMethod(first, &Counter::Hit)();
    Listener::FromMethod(second, &Counter::Miss)();
    EXPECT_EQ(first.hits, 2);
    EXPECT_EQ(first.misses, 0);
    EXPECT_EQ(second.hits, 0);
    EXPECT_EQ(second.misses, 1);
}

TEST(ListenerTest, CallsAFreeFunction) {
    freeCalls = 0;
    Listener::FromFunction (&CountFreeCall)();
    EXPECT_EQ(freeCalls, 1);
}

TEST(ListenerTest, CallsThroughABaseAtAnOffsetAndVirtually) {
    LouderCounter louder;
    Listener::FromMethod(louder, &Counter::Hit)();
    // The method pointer names DerivedCounter::Shout, but the target is a LouderCounter, so
    // virtual dispatch has to end in the override.
    Listener::FromMethod(louder, &DerivedCounter::Shout)();
    EXPECT_EQ(louder.hits, 1);
    EXPECT_EQ(louder.shouts, 1);
}

TEST(ListenerTest, EqualWhenSameFunctionOnSameTarget) {
    Counter first;
    Counter second;
    const Listener hitFirst = Listener::FromMethod(first, &Counter::Hit);
    EXPECT_EQ(hitFirst, Listener::FromMethod(first, &Counter::Hit));
    EXPECT_NE(hitFirst, Listener::FromMethod(second, &Counter::Hit));
    EXPECT_NE(hitFirst, Listener::FromMethod(first, &Counter::Miss));
    // Peek is const, so its method pointer has a different type from Hit's. Comparing the two must
    // still work and give unequal.
    EXPECT_NE(hitFirst, Listener::FromMethod(first, &Counter::Peek));
    EXPECT_NE(hitFirst, Listener::FromFunction(&CountFreeCall));
    EXPECT_NE(hitFirst, Listener());

    EXPECT_EQ(Listener::FromFunction(&CountFreeCall), Listener::FromFunction(&CountFreeCall));
    EXPECT_NE(Listener::FromFunction(&CountFreeCall), Listener::FromFunction(&OtherFreeFunction));
    // Two empty listeners have neither function nor target to differ in, so they count as equal.
    EXPECT_EQ(Listener(), Listener());
}

TEST(ListenerTest, SameObjectThroughDerivedOrBaseReferenceIsEqual) {
    DerivedCounter derived;
    // The base reference denotes the Counter part inside derived, at another address than the
    // whole object. Both listeners must settle on the same adjusted target to compare equal.
    Counter& asBase = derived;
    EXPECT_EQ(Listener::FromMethod(derived, &Counter::Hit), Listener::FromMethod(asBase, &Counter::Hit));
}

TEST(ListenerTest, ConstTargetsUseConstMethods) {
    const Counter counter;
    const Listener peek = Listener::FromMethod(counter, &Counter::Peek);
    EXPECT_EQ(peek, Listener::FromMethod(counter, &Counter::Peek));
    EXPECT_FALSE(peek.IsEmpty());
    peek();
}

TEST(ListenerTest, CallableObjectIsItsOwnTarget) {
    int calls = 0;
    auto first = [&calls] { ++calls; };
    // The copy has the same type and body and counts into the same variable. Only its address
    // differs, so the last check shows that identity decides and not content.
    auto second = first;
    const Listener listener = Listener::FromCallable(first);
    listener();
    listener();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(listener, Listener::FromCallable(first));
    EXPECT_NE(listener, Listener::FromCallable(second));
}

TEST(ListenerTest, NullFunctionsGiveAnEmptyListenerThatCallsNothing) {
    const Listener fromNullFunction = Listener::FromFunction(nullptr);
    // FromMethod needs a typed member pointer to deduce the signature, so the null value is stored
    // in a variable first.
    void (Counter::*noMethod)() = nullptr;
    Counter counter;
    const Listener fromNullMethod = Listener::FromMethod(counter, noMethod);
    EXPECT_TRUE(fromNullFunction.IsEmpty());
    EXPECT_TRUE(fromNullMethod.IsEmpty());
    EXPECT_TRUE(Listener().IsEmpty());
    // Calling an empty listener must simply return; jumping through the null function would crash
    // the test.
    fromNullFunction();
    fromNullMethod();
}

}  // namespace
}  // namespace CoreExtensions
