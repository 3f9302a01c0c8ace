// Space conventions, world/local poses and re-parenting.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
namespace {

// Pins down the rotation conventions and the pose arithmetic built on them. The functions that
// make rotations from Euler angles or a direction are checked first, mostly by where they send the
// forward axis. The fixture then builds small object trees in a harness scene to check poses,
// parenting, path lookup and version stamps. Vectors are compared axis by axis with a tolerance
// because they pass through float rotations, while versions must match exactly.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The angles are pitch about x, yaw about y and roll about z, in that order.
struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 forward;  // expected rotation * (0, 0, 1)
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, ForwardFollowsYawThenPitchThenRoll) {
    const glm::quat rotation = QuaternionFromEuler(GetParam().degrees);
    ExpectNear(rotation * kForward, GetParam().forward);
}

// In the last case a pitch of 45 takes (0, 0, 1) to (0, -0.707, 0.707), and a yaw of 90 then turns
// the z part onto x, giving (0.707, -0.707, 0). With yaw applied first, forward would reach (1, 0,
// 0) and the pitch about x would leave it there.
INSTANTIATE_TEST_SUITE_P(Cases, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}},
                                           EulerCase{{0, 180, 0}, {0, 0, -1}},
                                           // Positive pitch tips forward down.
                                           EulerCase{{90, 0, 0}, {0, -1, 0}},
                                           // Roll never moves forward.
                                           EulerCase{{0, 0, 90}, {0, 0, 1}},
                                           // Yaw is outermost: pitch first tips, then yaw turns the result.
                                           EulerCase{{45, 90, 0}, {0.70710678f, -0.70710678f, 0}}));

TEST(EulerReadBack, AnglesComeBackInZeroTo360) {
    // Covers angles already in range, negative ones, one just below a full turn and one of two
    // full turns.
    const glm::vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {0, 359.5f, 0}, {80, 200, 10}, {0, 720, 0}};
    for (const glm::vec3& degrees : cases) {
        const glm::vec3 back = EulerFromQuaternion(QuaternionFromEuler(degrees));
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            // 360 itself is out of range: a full turn has to be read back as 0.
            EXPECT_LT(back[axis], 360.0f);
        }
        // Same rotation, whatever the representation.
        const glm::quat a = QuaternionFromEuler(degrees);
        const glm::quat b = QuaternionFromEuler(back);
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good
        // as 1, hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f)
            << degrees.x << " " << degrees.y << " " << degrees.z;
    }
    // The tolerance is wider here because these are degrees in the hundreds, not components of a
    // unit vector.
    ExpectNear(EulerFromQuaternion(QuaternionFromEuler({-10, -20, -30})), {350, 340, 330}, 1e-3f);
}

TEST(LookRotationTest, TurnsForwardOntoTheDirectionWithWorldUp) {
    // None of the last two is of unit length, so the length of the direction must not matter.
    const glm::vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
    for (const glm::vec3& direction : directions) {
        const glm::quat rotation = LookRotation(direction);
        ExpectNear(rotation * kForward, glm::normalize(direction));
        // Right stays level: no roll.
        EXPECT_NEAR((rotation * kRight).y, 0.0f, 1e-5f);
    }
    // A zero vector has no direction to turn to, so forward stays where it was.
    ExpectNear(LookRotation({0, 0, 0}) * kForward, kForward);
    // Straight up is parallel to world up, so the two do not define a level right axis; forward
    // must still come out exact.
    ExpectNear(LookRotation({0, 1, 0}) * kForward, {0, 1, 0});
}

class TransformTest : public ::testing::Test {
protected:
    Harness harness;
    // Without a parent the object becomes a root of the scene.
    Transform& Make(const std::string& name, Transform* parent = nullptr) {
        return harness.GetScene().CreateObject(name, parent).GetTransform();
    }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform& parent = Make("parent");
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0) and moved
    // by the parent's position to (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    child.SetPosition({10, 0, -4});
    // The way back: the world offset from the parent is (0, 0, -4), undoing the yaw gives (4, 0,
    // 0), and dividing by the scale of 2 gives (2, 0, 0).
    ExpectNear(child.LocalPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3});
}

// The new parent is moved, turned and unevenly scaled, so keeping the pose means working out new
// local values. Scale is not compared, since a local scale cannot in general undo an uneven scale
// seen through a different rotation.
TEST_F(TransformTest, ReparentingKeepsTheWorldPose) {
    Transform& a = Make("a");
    a.SetPosition({1, 2, 3});
    a.SetEulerAngles({0, 45, 0});
    a.SetLocalScale({2, 1, 1});
    Transform& b = Make("b");
    b.SetPosition({-5, 0, 7});
    b.SetEulerAngles({10, 30, 0});
    const glm::vec3 position = b.Position();
    const glm::vec3 forward = b.Forward();
    ASSERT_TRUE(b.SetParent(&a));
    ExpectNear(b.Position(), position);
    ExpectNear(b.Forward(), forward);
    ASSERT_TRUE(b.SetParent(nullptr));
    ExpectNear(b.Position(), position);
    ExpectNear(b.Forward(), forward);
    // Without keeping the world pose, the local values stay.
    b.SetLocalPosition({1, 0, 0});
    // The world position does change here: (1, 0, 0) is now read in a's space and lands near
    // (2.41, 2, 1.59).
    b.SetParent(&a, false);
    ExpectNear(b.LocalPosition(), {1, 0, 0});
}

// Such a link would close the hierarchy into a loop, and a walk up the parents would not end.
TEST_F(TransformTest, ParentingUnderItsOwnDescendantIsRefused) {
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    Transform& grandchild = Make("grandchild", &child);
    LogCapture log;
    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Cannot parent 'root' under 'grandchild': it is inside its own hierarchy"});
    // An object counts as inside its own hierarchy too. This comes after the log check, which
    // expects a single line.
    EXPECT_FALSE(root.SetParent(&root));
}

TEST_F(TransformTest, FindsChildrenByPath) {
    Transform& root = Make("Level");
    Transform& track = Make("Track", &root);
    Transform& wall = Make("Wall", &track);
    // A transform looks below itself, so its own name is left out of the path; the scene's lookup
    // starts at the roots and needs "Level" in front.
    EXPECT_EQ(root.Find("Track/Wall"), &wall);
    EXPECT_EQ(root.Find("Track/Missing"), nullptr);
    EXPECT_EQ(harness.GetScene().Find("Level/Track/Wall"), &wall.GetGameObject());
    EXPECT_EQ(wall.GetGameObject().Path(), "Level/Track/Wall");
    EXPECT_EQ(wall.SiblingIndex(), 0u);
}

// What a watcher of world poses relies on: every way a world pose can change gives a new world version,
// reads and changes elsewhere leave it alone, and a version never comes back.
TEST_F(TransformTest, WorldVersionChangesWithEveryMoveUpTheChainAndOnlyThen) {
    Transform& level = Make("Level");
    Transform& racer = Make("Racer", &level);
    Transform& hat = Make("Hat", &racer);
    Transform& other = Make("Other");
    // One step and whether it must give the hat a new version. A set with an unchanged value
    // counts as a move, so movesHat is about the version rather than the visible pose.
    struct Change {
        std::string name;
        std::function<void()> apply;
        bool movesHat;
    };
    // The steps run in this order on one tree and build on each other: the hat goes from racer to
    // other, back to racer, then to level. Inserting or reordering a re-parenting step can change
    // what the later ones test.
    const std::vector<Change> changes = {
        {"own local position",
         [&] {
             hat.SetLocalPosition({0, 1, 0});
         },
         true},
        {"own local rotation",
         [&] {
             hat.SetLocalRotation(QuaternionFromEuler({0, 10, 0}));
         },
         true},
        {"own local scale",
         [&] {
             hat.SetLocalScale({2, 2, 2});
         },
         true},
        {"own local euler angles",
         [&] {
             hat.SetLocalEulerAngles({0, 20, 0});
         },
         true},
        {"own world position",
         [&] {
             hat.SetPosition({1, 2, 3});
         },
         true},
        {"own world rotation",
         [&] {
             hat.SetRotation(QuaternionFromEuler({0, 30, 0}));
         },
         true},
        {"translate",
         [&] {
             hat.Translate({0, 0, 1});
         },
         true},
        {"look at",
         [&] {
             hat.LookAt({5, 0, 5});
         },
         true},
        {"the same value again", [&] { hat.SetLocalPosition(hat.LocalPosition()); }, true},
        {"parent moves",
         [&] {
             // Nothing on the hat itself is touched from here to the scaling of level, so its
             // version has to take in the whole chain above it.
             racer.SetPosition({4, 0, 0});
         },
         true},
        {"grandparent turns",
         [&] {
             level.SetEulerAngles({0, 90, 0});
         },
         true},
        {"grandparent scales",
         [&] {
             level.SetLocalScale({3, 3, 3});
         },
         true},
        {"re-parented keeping its pose", [&] { hat.SetParent(&other); }, true},
        {"re-parented back without keeping it", [&] { hat.SetParent(&racer, false); }, true},
        {"a new parent that moved long ago", [&] { hat.SetParent(&level); }, true},
        {"a sibling moves",
         [&] {
             // Racer is a sibling by now because the hat was moved under level; earlier in the
             // list this same change would have moved the hat.
             racer.SetLocalPosition({0, 0, 9});
         },
         false},
        {"an unrelated object moves",
         [&] {
             // Other was the hat's parent for a while, so this also shows that a former parent no
             // longer counts.
             other.SetPosition({7, 7, 7});
         },
         false},
        {"reads", [&] { (void)hat.Position(), (void)hat.Rotation(), (void)hat.LocalToWorldMatrix(); }, false},
    };
    // Holds each version the hat has had. Comparing with the previous one alone would miss a
    // sequence such as 5, 6, 5.
    std::vector<uint64_t> seen{hat.WorldVersion()};
    for (const Change& change : changes) {
        const uint64_t before = hat.WorldVersion();
        const uint64_t latestBefore = Transform::LatestVersion();
        change.apply();
        const uint64_t after = hat.WorldVersion();
        if (!change.movesHat) {
            EXPECT_EQ(after, before) << change.name;
            continue;
        }
        EXPECT_NE(after, before) << change.name;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), after), 0) << change.name << ": a version came back";
        EXPECT_GT(Transform::LatestVersion(), latestBefore) << change.name;
        seen.push_back(after);
    }
    // A stamp taken before the last change does not move the version back.
    const uint64_t old = Transform::NewStamps(1);
    hat.SetLocalPosition({4, 0, 0});
    const uint64_t current = hat.WorldVersion();
    hat.SetLocalPosition({5, 0, 0}, old);
    EXPECT_EQ(hat.WorldVersion(), current);
    // Read after the last set, so that just the two reads lie between this and the final check.
    const uint64_t latest = Transform::LatestVersion();
    (void)hat.Position();
    (void)level.Children();
    EXPECT_EQ(Transform::LatestVersion(), latest) << "reads hand out no stamps";
}

}  // namespace
}  // namespace engine
