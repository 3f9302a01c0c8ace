// Transform helpers: whole and per-component writes of position, rotation, Euler angles and scale, for a
// scene object and for a component, and showing and hiding.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_extensions/extensions/transform_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/math.h"

namespace CoreExtensions {
namespace {

using TE = TransformExtensions;

// Any component will do as a receiver.
class Marker : public engine::Component {
    ENGINE_COMPONENT("Marker")
};

// Compares with a tolerance, as the values pass through the parent's transform and through
// quaternions and come back slightly rounded.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation, compared by what it does to the axes (q and -q are one rotation).
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    // Two perpendicular axes are enough: where forward and up go also fixes where the third axis
    // goes.
    ExpectNear(actual * engine::kForward, expected * engine::kForward);
    ExpectNear(actual * engine::kUp, expected * engine::kUp);
}

// An object under a moved, turned and scaled parent, so world and local values differ everywhere.
class TransformHelpers : public ::testing::Test {
protected:
    engine::Harness harness;
    engine::GameObject* parent = nullptr;
    engine::GameObject* object = nullptr;
    // Sits on the object itself, so a write through it must land on the same transform.
    Marker* marker = nullptr;

    void SetUp() override { Build(); }
    // A fresh pair each time, the previous one gone.
    void Build() {
        if (parent != nullptr)
            harness.GetScene().DestroyImmediate(parent);
        // The pointers from an earlier call refer to the destroyed pair, so each of them is
        // assigned anew from here on.
        parent = &harness.GetScene().CreateObject("Parent");
        parent->GetTransform().SetPosition({10, 20, 30});
        parent->GetTransform().SetEulerAngles({0, 90, 0});
        parent->GetTransform().SetLocalScale({2, 2, 2});
        object = &harness.GetScene().CreateObject("Object", &parent->GetTransform());
        // In the world this is (16, 24, 28): scaled by 2 it becomes (2, 4, 6), the yaw of 90 turns
        // that to (6, 4, -2), and the parent's position is added.
        object->GetTransform().SetLocalPosition({1, 2, 3});
        object->GetTransform().SetLocalEulerAngles({10, 20, 30});
        object->GetTransform().SetLocalScale({4, 5, 6});
        marker = object->AddComponent<Marker>();
    }
    engine::Transform& T() { return object->GetTransform(); }
};

TEST_F(TransformHelpers, SetPositionWithOnlyYKeepsWorldXAndZ) {
    const glm::vec3 before = T().Position();
    // z is left out and counts as not given, like the x. The world position goes from (16, 24, 28)
    // to (16, 7, 28); a helper that wrote 7 as the local y would end at 34.
    TE::SetPosition(*object, std::nullopt, 7.0f);
    ExpectNear(T().Position(), {before.x, 7.0f, before.z});
}

// One row per partial family: the value it reads back, the object call and the component call.
struct PartialCase {
    std::string name;
    // Used both before and after the write, so it has to read the same property that the two calls
    // set.
    std::function<glm::vec3(engine::Transform&)> read;
    // Giving both receivers the same argument list lets one loop drive every family.
    std::function<void(engine::GameObject&, TE::OptionalFloat, TE::OptionalFloat, TE::OptionalFloat)>
        onObject;
    std::function<void(engine::Component&, TE::OptionalFloat, TE::OptionalFloat, TE::OptionalFloat)>
        onComponent;
};

std::vector<PartialCase> PartialCases() {
    using OF = TE::OptionalFloat;
    // Each setter is wrapped in a lambda because it is overloaded, and the parameter types pick
    // the overload. The last row reads the local scale, since that is what SetScale writes.
    return {
        {"SetLocalPosition", [](engine::Transform& t) { return t.LocalPosition(); },
         [](engine::GameObject& g, OF x, OF y, OF z) { TE::SetLocalPosition(g, x, y, z); },
         [](engine::Component& c, OF x, OF y, OF z) { TE::SetLocalPosition(c, x, y, z); }},
        {"SetPosition", [](engine::Transform& t) { return t.Position(); },
         [](engine::GameObject& g, OF x, OF y, OF z) { TE::SetPosition(g, x, y, z); },
         [](engine::Component& c, OF x, OF y, OF z) { TE::SetPosition(c, x, y, z); }},
        {"SetEulerAngles", [](engine::Transform& t) { return t.EulerAngles(); },
         [](engine::GameObject& g, OF x, OF y, OF z) { TE::SetEulerAngles(g, x, y, z); },
         [](engine::Component& c, OF x, OF y, OF z) { TE::SetEulerAngles(c, x, y, z); }},
        {"SetLocalEulerAngles", [](engine::Transform& t) { return t.LocalEulerAngles(); },
         [](engine::GameObject& g, OF x, OF y, OF z) { TE::SetLocalEulerAngles(g, x, y, z); },
         [](engine::Component& c, OF x, OF y, OF z) { TE::SetLocalEulerAngles(c, x, y, z); }},
        {"SetScale", [](engine::Transform& t) { return t.LocalScale(); },
         [](engine::GameObject& g, OF x, OF y, OF z) { TE::SetScale(g, x, y, z); },
         [](engine::Component& c, OF x, OF y, OF z) { TE::SetScale(c, x, y, z); }},
    };
}

TEST_F(TransformHelpers, PartialWritesChangeOnlyTheGivenComponentsForBothReceivers) {
    // Angles below 90 keep the engine's decomposition unique, so what is read back is what was written.
    const glm::vec3 given{15.0f, 25.0f, 35.0f};
    // Five families, eight masks and two receivers make 80 runs.
    for (const PartialCase& c : PartialCases()) {
        // Bit 1 gives x, bit 2 gives y and bit 4 gives z. Mask 5 therefore expects (15, before.y,
        // 35), and mask 0 expects no change.
        for (int mask = 0; mask < 8; ++mask) {
            for (const bool viaComponent : {false, true}) {
                // Starts each run from the same values, so one write can't colour the next. It has
                // to come before the read below and before the object or marker is used.
                Build();
                const glm::vec3 before = c.read(T());
                // The value is wrapped explicitly because a plain float and nullopt have no common
                // type for the conditional.
                const TE::OptionalFloat x = (mask & 1) ? TE::OptionalFloat(given.x) : std::nullopt;
                const TE::OptionalFloat y = (mask & 2) ? TE::OptionalFloat(given.y) : std::nullopt;
                const TE::OptionalFloat z = (mask & 4) ? TE::OptionalFloat(given.z) : std::nullopt;
                if (viaComponent) {
                    c.onComponent(*marker, x, y, z);
                } else {
                    c.onObject(*object, x, y, z);
                }
                // Tests whether a component was given, not whether it is zero.
                const glm::vec3 expected{x ? *x : before.x, y ? *y : before.y, z ? *z : before.z};
                SCOPED_TRACE(c.name + " mask " + std::to_string(mask) +
                             (viaComponent ? " component" : " object"));
                // Looser than the default tolerance, since angles go through a quaternion and back
                // to degrees.
                ExpectNear(c.read(T()), expected, 1e-3f);
            }
        }
    }
}

TEST_F(TransformHelpers, APartialWriteWithNothingGivenWritesBackWhatItRead) {
    const glm::vec3 position = T().Position();
    const glm::quat rotation = T().Rotation();
    const glm::vec3 scale = T().LocalScale();
    // Leaves out every component in all five families, some through the object and some through
    // the component.
    TE::SetPosition(*object);
    TE::SetEulerAngles(*marker);
    TE::SetLocalEulerAngles(*object);
    TE::SetScale(*marker);
    TE::SetLocalPosition(*object);
    ExpectNear(T().Position(), position);
    // The Euler setters turn the rotation into angles and back, which may flip the quaternion's
    // sign, so its effect is compared. The local position needs no check of its own: the parent
    // stays put, so an unchanged world position implies it.
    ExpectSameRotation(T().Rotation(), rotation);
    ExpectNear(T().LocalScale(), scale);
}

TEST_F(TransformHelpers, PartialEulerWritesStartFromTheEnginesDecomposition) {
    // Pitch 100 reads back as pitch 80 with yaw and roll turned by 180: the partial write keeps those.
    T().SetEulerAngles({100, 0, 0});
    const glm::vec3 read = T().EulerAngles();
    // Only the roll is given, with the value just read. Pitch and yaw must come from the same
    // decomposition; mixing this roll with the original 100 and 0 would give another rotation.
    TE::SetEulerAngles(*object, std::nullopt, std::nullopt, read.z);
    ExpectSameRotation(T().Rotation(), engine::QuaternionFromEuler({100, 0, 0}));
    // The yaw goes from about 180 to 190, while the pitch of 80 and the roll of 180 are kept.
    TE::SetEulerAngles(*object, std::nullopt, read.y + 10.0f);
    ExpectSameRotation(T().Rotation(), engine::QuaternionFromEuler({read.x, read.y + 10.0f, read.z}));
}

TEST_F(TransformHelpers, WholeWritesSetTheNamedProperty) {
    TE::SetLocalPosition(*object, glm::vec3(5, 6, 7));
    ExpectNear(T().LocalPosition(), {5, 6, 7});
    TE::SetPosition(*marker, glm::vec3(-1, -2, -3));
    ExpectNear(T().Position(), {-1, -2, -3});
    // Sets the local scale as given, without dividing out the parent's scale of 2.
    TE::SetScale(*marker, glm::vec3(1, 2, 3));
    ExpectNear(T().LocalScale(), {1, 2, 3});
    TE::SetEulerAngles(*object, glm::vec3(0, 45, 0));
    ExpectSameRotation(T().Rotation(), engine::QuaternionFromEuler({0, 45, 0}));
    // The same angles as in the world write above, but read back from the local rotation, which
    // the parent's yaw does not enter.
    TE::SetLocalEulerAngles(*marker, glm::vec3(0, 45, 0));
    ExpectSameRotation(T().LocalRotation(), engine::QuaternionFromEuler({0, 45, 0}));
}

TEST_F(TransformHelpers, SetRotationWritesTheWorldRotationAndSetLocalRotationTheLocalOne) {
    const glm::quat quarter = engine::QuaternionFromEuler({0, 0, 90});
    TE::SetRotation(*object, quarter);
    ExpectSameRotation(T().Rotation(), quarter);
    // The vector form takes Euler angles in degrees.
    TE::SetRotation(*marker, glm::vec3(30, 60, 0));
    ExpectSameRotation(T().Rotation(), engine::QuaternionFromEuler({30, 60, 0}));
    TE::SetRotation(*object, glm::vec3(0, 0, 0));
    // glm's constructor takes w first, so this is the identity.
    ExpectSameRotation(T().Rotation(), glm::quat(1, 0, 0, 0));
    // The parent's yaw of 90 sits between local and world.
    ExpectSameRotation(T().LocalRotation(), engine::QuaternionFromEuler({0, -90, 0}));

    TE::SetLocalRotation(*marker, quarter);
    ExpectSameRotation(T().LocalRotation(), quarter);
    TE::SetLocalRotation(*object, glm::vec3(0, 90, 0));
    ExpectSameRotation(T().LocalRotation(), engine::QuaternionFromEuler({0, 90, 0}));
    // The local yaw of 90 adds to the parent's 90, giving 180 in the world.
    ExpectSameRotation(T().Rotation(), engine::QuaternionFromEuler({0, 180, 0}));
}

TEST_F(TransformHelpers, ShowAndHideActivateTheObjectInBothForms) {
    // Hides the whole object and not just the component; the marker reports inactive because its
    // object is.
    TE::Hide(*marker);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_FALSE(marker->IsActiveAndEnabled());
    TE::Show(*object);
    EXPECT_TRUE(object->ActiveInHierarchy());
    TE::Hide(*object);
    EXPECT_FALSE(object->ActiveSelf());
    TE::Show(*marker);
    EXPECT_TRUE(object->ActiveSelf());
    // Showing a child of a hidden parent marks it active; it shows once the parent does.
    TE::Hide(*parent);
    TE::Show(*object);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_FALSE(object->ActiveInHierarchy());
    // Nothing is called on the object here: its own flag was already set, and the parent was all
    // that held it back.
    TE::Show(*parent);
    EXPECT_TRUE(object->ActiveInHierarchy());
}

}  // namespace
}  // namespace CoreExtensions
