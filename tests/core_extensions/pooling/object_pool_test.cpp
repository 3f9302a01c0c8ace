// One pool of clones: construction from a hidden copy of the template, handing out (last put back first,
// growth up to the maximum, forced takes from a full pool), taking back, and shrinking after a minute.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "pool_fixture.h"

namespace CoreExtensions::testing {
namespace {

TEST_F(PoolTest, ConstructionClonesAHiddenCopyAndTheMinimumUnderTheParent) {
    auto pool = MakePool(2, 1);  // a maximum below the minimum is raised to it
    ASSERT_TRUE(pool->IsInitialized());
    EXPECT_EQ(pool->Id(), "coins");
    EXPECT_EQ(pool->MinSize(), 2);
    EXPECT_EQ(pool->MaxSize(), 2);
    EXPECT_EQ(pool->CurrentSize(), 2);
    ASSERT_EQ(pool->AvailableObjects().size(), 2u);
    EXPECT_TRUE(pool->InUseObjects().empty());

    engine::GameObject* copy = pool->Template();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, coin);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &shelf->GetTransform());
    EXPECT_EQ(CoinsUnder(*shelf), 3u);  // the copy and two resting clones
    for (const Poolable& obj : pool->AvailableObjects()) {
        EXPECT_EQ(obj->PoolId(), "coins");
        EXPECT_TRUE(obj->IsInitialized());
        ASSERT_NE(obj->GetGameObject(), nullptr);
        EXPECT_FALSE(obj->GetGameObject()->ActiveSelf());
        EXPECT_EQ(obj->GetTransform()->Parent(), &shelf->GetTransform());
        EXPECT_NE(obj->GetTransform()->Find("Sparkle"), nullptr);  // the whole tree is cloned
    }
    // The caller's template is left as it was.
    EXPECT_TRUE(coin->ActiveSelf());
    EXPECT_EQ(coin->GetTransform().Parent(), nullptr);
}

TEST_F(PoolTest, LaterClonesComeFromTheCopyNotFromTheCallersTemplate) {
    auto pool = MakePool(0, 3);
    coin->GetComponent<CoinMark>()->value = 99;
    harness.GetScene().DestroyImmediate(coin);
    const Poolable grown = pool->GetObject();
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(grown->GetGameObject(), nullptr);
    EXPECT_EQ(grown->GetGameObject()->GetComponent<CoinMark>()->value, 7);
    EXPECT_TRUE(grown->GetGameObject()->ActiveSelf());
}

TEST_F(PoolTest, HandsOutTheObjectPutBackLast) {
    auto pool = MakePool(3, 3);
    const Poolable a = pool->GetObject();
    const Poolable b = pool->GetObject();
    EXPECT_EQ(Letter(a), "A");
    EXPECT_EQ(Letter(b), "B");
    EXPECT_EQ(a, pool->InUseObjects()[0]);
    EXPECT_TRUE(a->GetGameObject()->ActiveSelf());

    ASSERT_TRUE(pool->TryPoolObject(a));
    ASSERT_TRUE(pool->TryPoolObject(b));
    EXPECT_EQ(Letter(pool->GetObject()), "B");
    EXPECT_EQ(Letter(pool->GetObject()), "A");
    EXPECT_EQ(pool->CurrentSize(), 3);
}

TEST_F(PoolTest, GrowsOneCloneAtATimeUpToTheMaximum) {
    auto pool = MakePool(1, 3);
    std::vector<Poolable> handed;
    std::vector<int32_t> sizes;
    std::vector<size_t> clones;
    for (int i = 0; i < 4; ++i) {
        handed.push_back(pool->GetObject());
        sizes.push_back(pool->CurrentSize());
        // Handed-out objects stay under the shelf until a caller moves them.
        clones.push_back(CoinsUnder(*shelf) - 1);
    }
    EXPECT_EQ(sizes, (std::vector<int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(clones, (std::vector<size_t>{1, 2, 3, 3}));
    // The fourth came from the full pool: the first one handed out, not a new one.
    EXPECT_EQ(Letters({handed[0], handed[1], handed[2], handed[3]}), "ABCA");
    EXPECT_EQ(Letters(pool->InUseObjects()), "CBA");
}

TEST_F(PoolTest, AFullPoolTakesItsFirstInUseEntryAndSwapsItToTheEnd) {
    auto pool = MakePool(0, 3);
    const Poolable a = pool->GetObject();
    const Poolable b = pool->GetObject();
    const Poolable c = pool->GetObject();
    ASSERT_EQ(Letters(pool->InUseObjects()), "ABC");
    int uses = 0;
    int releases = 0;
    for (const Poolable& obj : {a, b, c}) {
        obj->OnUseEvent.Add([&] { ++uses; });
        obj->OnReleasedEvent.Add([&] { ++releases; });
    }
    a->GetTransform()->SetParent(&holder->GetTransform(), false);
    a->GetTransform()->SetLocalPosition({0, 4, 0});

    struct Take {
        std::string taken;
        std::string inUseAfter;
    };
    const std::vector<Take> expected = {{"A", "CBA"}, {"C", "ABC"}, {"A", "CBA"}, {"C", "ABC"}};
    for (const Take& take : expected) {
        SCOPED_TRACE(take.taken + " then " + take.inUseAfter);
        EXPECT_EQ(Letter(pool->GetObject()), take.taken);
        EXPECT_EQ(Letters(pool->InUseObjects()), take.inUseAfter);
    }
    // Taken from its user as it was: announced again, never released, left where the user put it.
    EXPECT_EQ(uses, 4);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(a->GetTransform()->Parent(), &holder->GetTransform());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), glm::vec3(0, 4, 0));
    EXPECT_EQ(pool->CurrentSize(), 3);
}

TEST_F(PoolTest, TakingBackRestsTheObjectUnderTheParentWhereTheUserLeftIt) {
    auto pool = MakePool(1, 1);
    const Poolable obj = pool->GetObject();
    std::vector<bool> activeWhenReleased;
    obj->OnReleasedEvent.Add([&] { activeWhenReleased.push_back(obj->GetGameObject()->ActiveSelf()); });
    engine::Transform& transform = *obj->GetTransform();
    transform.SetParent(&holder->GetTransform(), false);
    transform.SetLocalPosition({0, 0, 2});
    const glm::vec3 world = transform.Position();

    ASSERT_TRUE(pool->TryPoolObject(obj));
    EXPECT_EQ(activeWhenReleased, std::vector<bool>{true});  // announced before it is switched off
    EXPECT_FALSE(obj->GetGameObject()->ActiveSelf());
    EXPECT_EQ(transform.Parent(), &shelf->GetTransform());
    EXPECT_NEAR(glm::distance(transform.Position(), world), 0.0f, 1e-5f);
    EXPECT_TRUE(pool->InUseObjects().empty());
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
}

TEST_F(PoolTest, PuttingBackAnObjectThatAlreadyRestsAddsNoSecondEntry) {
    auto pool = MakePool(2, 2);
    const Poolable a = pool->GetObject();
    int releases = 0;
    a->OnReleasedEvent.Add([&] { ++releases; });
    ASSERT_TRUE(pool->TryPoolObject(a));
    EXPECT_TRUE(pool->TryPoolObject(a));
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);
    EXPECT_EQ(releases, 1);
    // Two takes give two different objects.
    EXPECT_NE(pool->GetObject(), pool->GetObject());
}

// Shrinking, at frame rates that change how the half-second spacing falls on frames.
class PoolShrink : public PoolTest, public ::testing::WithParamInterface<float> {};

TEST_P(PoolShrink, AfterAMinuteGivesBackOneRestingObjectPerHalfSecondDownToTheMinimum) {
    const float delta = GetParam();
    harness.GetRuntime().SetHeadlessDelta(delta);
    auto pool = MakePool(2, 8, true);
    harness.Advance();
    std::vector<Poolable> handed;
    for (int i = 0; i < 6; ++i)
        handed.push_back(pool->GetObject());
    const double lastGet = engine::Time::GameTime();
    for (const Poolable& obj : handed)
        ASSERT_TRUE(pool->TryPoolObject(obj));
    ASSERT_EQ(pool->AvailableObjects().size(), 6u);

    std::vector<double> removals;
    std::vector<double> frames;
    while (engine::Time::GameTime() < lastGet + 70.0) {
        harness.Advance();
        frames.push_back(engine::Time::GameTime());
        const size_t before = pool->AvailableObjects().size();
        pool->Update();
        if (pool->AvailableObjects().size() < before)
            removals.push_back(engine::Time::GameTime());
    }
    ASSERT_EQ(removals.size(), 4u);
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);
    EXPECT_EQ(pool->CurrentSize(), 2);
    // The first step comes in the first frame past the minute, each next one in the first frame past
    // half a second after the one before.
    auto firstFrameAfter = [&](double time) {
        for (double frame : frames) {
            if (frame > time)
                return frame;
        }
        return -1.0;
    };
    EXPECT_EQ(removals[0], firstFrameAfter(lastGet + 60.0));
    for (size_t i = 1; i < removals.size(); ++i)
        EXPECT_EQ(removals[i], firstFrameAfter(removals[i - 1] + 0.5)) << "step " << i;
    // The destroyed clones go at the end of the frame.
    harness.Advance();
    EXPECT_EQ(CoinsUnder(*shelf), 3u);
}

INSTANTIATE_TEST_SUITE_P(FrameDeltas, PoolShrink, ::testing::Values(1.0f / 60.0f, 0.1f, 0.25f, 0.75f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return "delta_" + std::to_string(static_cast<int>(info.param * 1000.0f)) + "ms";
                         });

TEST_F(PoolTest, AGetObjectRestartsTheMinuteAndAPoolWithoutAutoShrinkKeepsEverything) {
    harness.GetRuntime().SetHeadlessDelta(0.25f);
    auto shrinking = MakePool(0, 4, true);
    auto keeping = MakePool(0, 4, false);
    for (ObjectPool* pool : {shrinking.get(), keeping.get()}) {
        std::vector<Poolable> handed;
        for (int i = 0; i < 4; ++i)
            handed.push_back(pool->GetObject());
        for (const Poolable& obj : handed)
            pool->TryPoolObject(obj);
    }
    auto runFor = [&](double seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            harness.Advance();
            shrinking->Update();
            keeping->Update();
        }
    };
    runFor(60.5);  // the minute, then steps at 60.25 and 61.0 are still ahead: only the first has come
    ASSERT_EQ(shrinking->AvailableObjects().size(), 3u);
    const double restart = engine::Time::GameTime();
    shrinking->TryPoolObject(shrinking->GetObject());

    runFor(60.0);
    EXPECT_EQ(shrinking->AvailableObjects().size(), 3u) << "shrank within the minute after " << restart;
    runFor(0.25);
    EXPECT_EQ(shrinking->AvailableObjects().size(), 2u);
    EXPECT_EQ(keeping->AvailableObjects().size(), 4u);
    EXPECT_EQ(keeping->CurrentSize(), 4);
}

}  // namespace
}  // namespace CoreExtensions::testing
