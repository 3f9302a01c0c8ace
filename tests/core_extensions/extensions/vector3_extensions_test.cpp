// Vector helpers: directions between frames, relative jitter drawn x, y, z in order, NaN clean-up.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core_extensions/extensions/vector3_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace CoreExtensions {
namespace {

using VE = Vector3Extensions;

// Checks turning directions between a transform's frame and the world, random jitter, and the
// replacement of NaN components. The jitter draws from the engine's shared random generator, so
// the order test reseeds it, makes the same draws by hand and compares both the vector and the
// generator's next value.
TEST(DirectionFrames, LocalToWorldTurnsByTheWorldRotationAndWorldToLocalBack) {
    engine::Harness harness;
    auto& parent = harness.GetScene().CreateObject("Parent");
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({3, 3, 3});
    auto& child = harness.GetScene().CreateObject("Child", &parent.GetTransform());
    child.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    child.GetTransform().SetLocalPosition({4, 5, 6});
    // Forward of the child: pitched up, then turned by the parent's yaw, still up; scale and place ignored.
    const glm::vec3 world = VE::LocalToWorld(engine::kForward, child.GetTransform());
    EXPECT_NEAR(world.y, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(world), 1.0f, 1e-5f);
    const glm::vec3 back = VE::WorldToLocal(world, child.GetTransform());
    EXPECT_NEAR(back.z, 1.0f, 1e-5f);
    // A yaw of 90 turns right, (1, 0, 0), into (0, 0, -1).
    EXPECT_NEAR(VE::LocalToWorld(engine::kRight, parent.GetTransform()).z, -1.0f, 1e-5f);
}

TEST(Jitter, StaysWithinTheFractionAndKeepsZeroComponents) {
    engine::Harness harness(11);
    for (int i = 0; i < 2000; ++i) {
        // The bounds are fractions of each component: half of 2 allows 1 to 3, half of 4 allows 2
        // to 6, and 0 has nothing to vary.
        const glm::vec3 v = VE::JitterVector({2, 0, 4}, 0.5f, 0.5f, 0.5f);
        ASSERT_GE(v.x, 1.0f);
        ASSERT_LE(v.x, 3.0f);
        ASSERT_EQ(v.y, 0.0f);
        ASSERT_GE(v.z, 2.0f);
        ASSERT_LE(v.z, 6.0f);
    }
}

TEST(Jitter, DrawsXThenYThenZOnceEachEvenForZeroBounds) {
    engine::Random::Seed(99);
    const float rx = engine::Random::Range(-0.5f, 0.5f);
    // An empty range still uses up a draw; without this line rz would come from the wrong place in
    // the sequence.
    const float ry = engine::Random::Range(-0.0f, 0.0f);
    const float rz = engine::Random::Range(-0.25f, 0.25f);
    // Marks where the generator stands after exactly three draws.
    const uint32_t after = engine::Random::Next();

    engine::Random::Seed(99);
    const glm::vec3 v = VE::JitterVector({10, 10, 10}, 0.5f, 0.0f, 0.25f);
    // Each draw scales its own component: a draw of 0.1 turns 10 into 11.
    EXPECT_EQ(v, glm::vec3(10 + rx * 10, 10 + ry * 10, 10 + rz * 10));
    EXPECT_EQ(engine::Random::Next(), after);

    // Left-out bounds are 0: the vector comes back as it was, after three draws.
    engine::Random::Seed(99);
    EXPECT_EQ(VE::JitterVector({1, 2, 3}), glm::vec3(1, 2, 3));
    EXPECT_EQ(engine::Random::Next(), after);
}

TEST(NaNSafe, ReplacesOnlyNaNComponents) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN is unequal even to itself, so this comparison passes only if no NaN is left.
    EXPECT_EQ(VE::GetNaNSafeVector3({nan, 1, nan}), glm::vec3(0, 1, 0));
    EXPECT_EQ(VE::GetNaNSafeVector3({inf, nan, -2}), glm::vec3(inf, 0, -2));
}

}  // namespace
}  // namespace CoreExtensions
