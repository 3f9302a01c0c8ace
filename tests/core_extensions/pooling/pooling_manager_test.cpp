// The scene's pool registry: pools keyed by the template's instance number, objects handed out at a pose
// (and under a parent), taken back through the owning pool, and releases queued for later, carried out
// one per frame.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "pool_fixture.h"

namespace CoreExtensions::testing {
namespace {

// These tests drive pools through the one PoolingManager found in the loaded scene. A pool comes
// from CreatePool or from the first GetObject for a template, and objects then go back through
// ReleaseObject or through a queue ordered by the game time at which each release is due. Time
// moves only when a test calls Advance on the harness, and SetHeadlessDelta sets how long a frame
// lasts, so due times can be worked out by hand. The base SetUp has to run first, because it
// registers the pooling components and loads the scene before the manager is looked up.
class PoolingManagerTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        manager = PoolingManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    PoolingManager* manager = nullptr;
};

TEST_F(PoolingManagerTest, CreatePoolKeysByTheTemplatesInstanceNumberAndKeepsTheFirstSettings) {
    ObjectPool* pool = manager->CreatePool(coin, 2, 4, false);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Id(), std::to_string(coin->InstanceId()));
    EXPECT_EQ(pool->Parent(), &manager->GetTransform());
    // The call above leaves out the delay, so the pool must not queue releases by itself.
    EXPECT_EQ(pool->AutoReleaseDelay(), ObjectPool::kNeverRelease);
    // The template copy and the resting clones live under the manager's object.
    EXPECT_EQ(CoinsUnder(manager->GetGameObject()), 3u);

    // A second call for the same template returns the existing pool and ignores its own settings:
    // 5, 9, true and 1.0 are dropped, and 2, 4 and false stay.
    EXPECT_EQ(manager->CreatePool(coin, 5, 9, true, 1.0f), pool);
    EXPECT_EQ(pool->MinSize(), 2);
    EXPECT_EQ(pool->MaxSize(), 4);
    EXPECT_FALSE(pool->AutoShrink());
    EXPECT_EQ(manager->PoolCount(), 1u);
    EXPECT_EQ(manager->FindPool(pool->Id()), pool);
}

TEST_F(PoolingManagerTest, GetObjectByTemplateMakesOnePoolOfTenAtMostThirty) {
    // No pool exists for the coin yet, so this call has to create one with the manager's default
    // settings.
    const Poolable first = manager->GetObject(coin, {0, 0, 0}, glm::quat{1, 0, 0, 0});
    ASSERT_NE(first, nullptr);
    ObjectPool* pool = manager->FindPool(PoolingManager::PoolIdOf(*coin));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->CurrentSize(), 10);
    // Ten clones are made up front and one is handed out, which leaves nine resting.
    EXPECT_EQ(pool->AvailableObjects().size(), 9u);
    EXPECT_EQ(pool->InUseObjects().size(), 1u);
    EXPECT_TRUE(pool->AutoShrink());
    EXPECT_EQ(pool->AutoReleaseDelay(), ObjectPool::kNeverRelease);

    // With the first request this makes 35 against a cap of 30. The last five must still get an
    // object although the pool may not grow and nothing was released.
    for (int i = 0; i < 34; ++i)
        ASSERT_NE(manager->GetObject(coin, {0, 0, 0}, glm::quat{1, 0, 0, 0}), nullptr);
    EXPECT_EQ(manager->PoolCount(), 1u);
    EXPECT_EQ(pool->CurrentSize(), 30);
    EXPECT_EQ(pool->MaxSize(), 30);
    // Thirty clones plus the template copy.
    EXPECT_EQ(CoinsUnder(manager->GetGameObject()), 31u);
}

TEST_F(PoolingManagerTest, EveryFormOfGetObjectPlacesTheObjectAtTheWorldPose) {
    const glm::vec3 position{4, 1, -2};
    const glm::quat rotation = engine::QuaternionFromEuler({0, 30, 0});
    // The manager's object, where resting objects wait, stands away from the origin, turned.
    manager->GetTransform().SetPositionAndRotation({0, 3, 7}, engine::QuaternionFromEuler({0, -90, 0}));
    // Five objects at most: the four forms below and the bare key call take one each, and none is
    // given back. All forms share this pool, since the key is the one the template leads to.
    const std::string key = manager->CreatePool(coin, 5, 5, false)->Id();
    // One overload of GetObject as a callable, with the parent its object is expected to end up
    // under.
    struct Form {
        std::string name;
        std::function<Poolable()> get;
        engine::Transform* parent;
    };
    // The lambdas capture by reference, so they see the pose and key above and must run before
    // this test body ends.
    const std::vector<Form> forms = {
        {"template", [&] { return manager->GetObject(coin, position, rotation); }, &manager->GetTransform()},
        {"template and parent",
         [&] { return manager->GetObject(coin, position, rotation, &holder->GetTransform()); },
         &holder->GetTransform()},
        {"key", [&] { return manager->GetObject(key, position, rotation); }, &manager->GetTransform()},
        {"key and parent",
         [&] { return manager->GetObject(key, position, rotation, &holder->GetTransform()); },
         &holder->GetTransform()},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const Poolable obj = form.get();
        ASSERT_NE(obj, nullptr);
        engine::Transform& transform = *obj->GetTransform();
        EXPECT_EQ(transform.Parent(), form.parent);
        // This compares world positions. The holder and the manager both stand off the origin and
        // are turned, so a pose written as a local one would miss by far more than the tolerance.
        EXPECT_NEAR(glm::distance(transform.Position(), position), 0.0f, 1e-5f);
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(transform.Rotation(), rotation)), 1.0f, 1e-5f);
        EXPECT_TRUE(obj->GetGameObject()->ActiveInHierarchy());
    }
    // The bare key form hands out without placing.
    const Poolable plain = manager->GetObject(key);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTransform()->Parent(), &manager->GetTransform());
}

TEST_F(PoolingManagerTest, ReleaseObjectGoesThroughTheOwningPool) {
    ObjectPool* pool = manager->CreatePool(coin, 1, 1, false);
    const Poolable obj =
        manager->GetObject(pool->Id(), {0, 0, 0}, glm::quat{1, 0, 0, 0}, &holder->GetTransform());
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(manager->ReleaseObject(obj));
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
    // The object was handed out under the holder, so release must also move it back to the pool's
    // own parent.
    EXPECT_EQ(obj->GetTransform()->Parent(), &manager->GetTransform());
    EXPECT_FALSE(obj->GetGameObject()->ActiveSelf());
}

// --- Automatic release ---

TEST_F(PoolingManagerTest, TwoReleasesDueAtTheSameTimeGetDistinctKeys) {
    ObjectPool* pool = manager->CreatePool(coin, 2, 2, false);
    const Poolable a = pool->GetObject();
    const Poolable b = pool->GetObject();
    // Game time is still 0, so a delay of 2.0 makes both releases due at 2.0. The queue has one
    // entry per due time, so the second one has to move.
    manager->QueueObjectRelease(a, 2.0f);
    manager->QueueObjectRelease(b, 2.0f);
    const auto& queue = manager->ReleaseQueue();
    ASSERT_EQ(queue.size(), 2u);
    auto first = queue.begin();
    auto second = std::next(first);
    EXPECT_EQ(first->first, 2.0);
    // The queue holds weak references, so an entry has to be locked before it can be compared.
    EXPECT_EQ(first->second.lock(), a);
    EXPECT_EQ(second->second.lock(), b);
    // The later entry is shifted by a random 0.05 to 0.5 seconds. The small slack covers the float
    // bounds being compared as doubles.
    EXPECT_GE(second->first - first->first, 0.05 - 1e-6);
    EXPECT_LE(second->first - first->first, 0.5 + 1e-6);
}

TEST_F(PoolingManagerTest, AShiftedDueTimeThatIsTakenTooIsShiftedAgain) {
    ObjectPool* pool = manager->CreatePool(coin, 3, 3, false);
    const Poolable a = pool->GetObject();
    const Poolable b = pool->GetObject();
    const Poolable c = pool->GetObject();
    // The same seed before b and before c makes c's first shift land exactly on b's due time.
    engine::Random::Seed(42);
    const double shift1 = engine::Random::Range(0.05f, 0.5f);
    const double shift2 = engine::Random::Range(0.05f, 0.5f);
    manager->QueueObjectRelease(a, 1.0f);
    // Reseeding makes b's collision with a at 1.0 draw shift1, so b lands on 1.0 + shift1.
    engine::Random::Seed(42);
    manager->QueueObjectRelease(b, 1.0f);
    engine::Random::Seed(42);
    // c collides with a at 1.0, draws shift1 and meets b, then draws shift2. The second shift is
    // added to the already shifted time, not to the original 1.0.
    manager->QueueObjectRelease(c, 1.0f);

    const auto& queue = manager->ReleaseQueue();
    ASSERT_EQ(queue.size(), 3u);
    std::vector<double> keys;
    std::vector<Poolable> objects;
    for (const auto& [due, obj] : queue) {
        keys.push_back(due);
        objects.push_back(obj.lock());
    }
    // The sums are built in the same order as the shifts are applied, which lets the doubles be
    // compared exactly.
    EXPECT_EQ(keys, (std::vector<double>{1.0, 1.0 + shift1, 1.0 + shift1 + shift2}));
    EXPECT_EQ(objects, (std::vector<Poolable>{a, b, c}));
}

TEST_F(PoolingManagerTest, ReleasesFallingDueInOneFrameAreCarriedOutOnePerFrameEarliestFirst) {
    // Whole-second frames: all three fall due within the first one.
    harness.GetRuntime().SetHeadlessDelta(1.0f);
    // The 0.5 delay makes each GetObject queue its own release, so this test makes no call to
    // QueueObjectRelease.
    ObjectPool* pool = manager->CreatePool(coin, 3, 3, false, 0.5f);
    std::vector<std::pair<std::string, int64_t>> released;
    std::vector<Poolable> handed;
    for (int i = 0; i < 3; ++i) {
        const Poolable obj = pool->GetObject();
        const std::string name = Letter(obj);
        // The name is captured by value because it ends with the loop pass, while the handler runs
        // later, during Advance.
        obj->OnReleasedEvent.Add([&, name] { released.emplace_back(name, engine::Time::FrameCount()); });
        handed.push_back(obj);
    }
    ASSERT_EQ(manager->ReleaseQueue().size(), 3u);
    // The expected order is read from the queue before it drains. Hand-out order would not do: the
    // third object's random shift can be smaller than the second's.
    std::vector<std::string> byDueTime;
    for (const auto& [due, obj] : manager->ReleaseQueue()) {
        EXPECT_LT(due, 1.0);
        byDueTime.push_back(Letter(obj.lock()));
    }

    // Three frames carry out one release each, and the fourth shows that nothing more happens.
    harness.Advance(4);
    ASSERT_EQ(released.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(released[i].first, byDueTime[i]);
        EXPECT_EQ(released[i].second, static_cast<int64_t>(i + 1));
    }
    EXPECT_TRUE(manager->ReleaseQueue().empty());
    EXPECT_EQ(pool->AvailableObjects().size(), 3u);
}

TEST_F(PoolingManagerTest, AQueuedReleaseFallsDueOnlyAfterItsTime) {
    // Quarter seconds add up exactly in binary, so the fourth frame lands on 1.0 itself and tests
    // the strict comparison.
    harness.GetRuntime().SetHeadlessDelta(0.25f);
    ObjectPool* pool = manager->CreatePool(coin, 1, 1, false, 1.0f);
    const Poolable obj = pool->GetObject();  // game time 0: due at 1.0
    harness.Advance(4);                      // 1.0 is not later than 1.0
    EXPECT_TRUE(obj->GetGameObject()->ActiveSelf());
    // The fifth frame reaches 1.25, the first time later than 1.0.
    harness.Advance();
    EXPECT_FALSE(obj->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
}

TEST_F(PoolingManagerTest, AQueuedReleaseIsNeverCancelled) {
    harness.GetRuntime().SetHeadlessDelta(0.5f);
    ObjectPool* pool = manager->CreatePool(coin, 2, 2, false, 1.0f);
    // Put back by hand first: the late release leaves it resting, once.
    const Poolable early = pool->GetObject();
    int earlyReleases = 0;
    early->OnReleasedEvent.Add([&] { ++earlyReleases; });
    ASSERT_TRUE(manager->ReleaseObject(early));
    // This brings the time to 1.5, past the release queued for 1.0.
    harness.Advance(3);
    EXPECT_EQ(earlyReleases, 1);
    // A second release of the resting object must not list it twice, which would give three here.
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);

    // Handed out again in between: the first user's release takes it from the second.
    const Poolable reused = pool->GetObject();  // 1.5: due at 2.5
    ASSERT_TRUE(manager->ReleaseObject(reused));
    harness.Advance();                     // 2.0
    // The rest of the test needs the same object back, now with two releases queued for it: 2.5
    // from the first hand-out and 3.0 from this one.
    ASSERT_EQ(pool->GetObject(), reused);  // due at 3.0
    harness.Advance();                     // 2.5 is not later than 2.5
    EXPECT_TRUE(reused->GetGameObject()->ActiveSelf());
    harness.Advance();  // 3.0: the release due at 2.5
    EXPECT_FALSE(reused->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);
    harness.Advance();  // 3.5: the one due at 3.0 finds it resting
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);
    EXPECT_TRUE(manager->ReleaseQueue().empty());
}

TEST_F(PoolingManagerTest, AReleaseQueuedForARecordThatShrankAwayIsDroppedQuietly) {
    harness.GetRuntime().SetHeadlessDelta(0.5f);
    // A minimum of 0 lets the pool shrink to nothing, and the delay of 100 seconds keeps the
    // queued release waiting until well after that.
    ObjectPool* pool = manager->CreatePool(coin, 0, 1, true, 100.0f);
    Poolable obj = pool->GetObject();
    ASSERT_TRUE(manager->ReleaseObject(obj));
    // The test's own strong reference has to go, or the record would outlive the pool's hold on it
    // and the queued weak reference would still lock.
    obj.reset();
    // The test calls the pool's Update itself after each frame, to give it the chance to shrink as
    // game time passes.
    while (engine::Time::GameTime() < 61.0) {
        harness.Advance();
        pool->Update();
    }
    ASSERT_EQ(pool->CurrentSize(), 0);
    // Capture starts after the shrinking, so the check covers just the stretch in which the queued
    // release falls due.
    engine::LogCapture log;
    // The object was handed out at time 0, so its release is due at 100, and running to 101 passes
    // it.
    while (engine::Time::GameTime() < 101.0)
        harness.Advance();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(manager->ReleaseQueue().empty());
    EXPECT_TRUE(pool->AvailableObjects().empty());
}

}  // namespace
}  // namespace CoreExtensions::testing
