// Re-parenting that keeps the world pose keeps the world size too: an object moved under a scaled parent,
// from one scaled parent to another, or out to the top level looks exactly as large as before; moved
// without keeping its pose, it keeps its local scale and takes on the new parent's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct Holder {
    glm::vec3 scale;
    float yaw;
};

struct ScaleCase {
    const char* name;
    bool hasOldParent;
    Holder oldParent;
    bool hasNewParent;
    Holder newParent;
    glm::vec3 localScale;
};

void PrintTo(const ScaleCase& scaleCase, std::ostream* out) {
    *out << scaleCase.name;
}

const std::vector<ScaleCase> kScaleCases = {
    {"UnderAUniformlyScaledParent", false, {}, true, {{2, 2, 2}, 0}, {1, 1, 1}},
    {"UnderAStretchedParent", false, {}, true, {{2, 0.5f, 4}, 0}, {1.5f, 1, 3}},
    {"UnderATurnedAndScaledParent", false, {}, true, {{3, 3, 3}, 90}, {1, 2, 1}},
    {"FromOneScaledParentToAnother", true, {{2, 2, 2}, 0}, true, {{0.5f, 4, 1}, 0}, {1, 1, 1}},
    {"OutOfAScaledParentToTheTop", true, {{2, 3, 4}, 0}, false, {}, {0.5f, 1, 2}},
};

class ReparentScaleTest : public ::testing::TestWithParam<ScaleCase> {
protected:
    Harness harness;
    Transform& Make(const std::string& name, const Holder& holder) {
        Transform& transform = harness.GetScene().CreateObject(name).GetTransform();
        transform.SetPosition({3, 1, -2});
        transform.SetEulerAngles({0, holder.yaw, 0});
        transform.SetLocalScale(holder.scale);
        return transform;
    }
};

TEST_P(ReparentScaleTest, KeepingTheWorldPoseKeepsTheWorldScale) {
    const ScaleCase& scaleCase = GetParam();
    Transform* oldParent = scaleCase.hasOldParent ? &Make("Old", scaleCase.oldParent) : nullptr;
    Transform* newParent = scaleCase.hasNewParent ? &Make("New", scaleCase.newParent) : nullptr;
    Transform& crate = harness.GetScene().CreateObject("Crate", oldParent).GetTransform();
    crate.SetLocalScale(scaleCase.localScale);
    crate.SetPosition({1, 0, 5});
    const glm::vec3 worldScale = crate.LossyScale();
    const glm::vec3 worldPosition = crate.Position();
    // A point on the crate's corner lands in the same place: size and pose together.
    const glm::vec3 corner = crate.TransformPoint({0.5f, 0.5f, 0.5f});

    ASSERT_TRUE(crate.SetParent(newParent));
    ExpectNear(crate.LossyScale(), worldScale, "world scale");
    ExpectNear(crate.Position(), worldPosition, "world position");
    ExpectNear(crate.TransformPoint({0.5f, 0.5f, 0.5f}), corner, "corner");
}

TEST_P(ReparentScaleTest, WithoutKeepingThePoseTheLocalScaleStays) {
    const ScaleCase& scaleCase = GetParam();
    Transform* oldParent = scaleCase.hasOldParent ? &Make("Old", scaleCase.oldParent) : nullptr;
    Transform* newParent = scaleCase.hasNewParent ? &Make("New", scaleCase.newParent) : nullptr;
    Transform& crate = harness.GetScene().CreateObject("Crate", oldParent).GetTransform();
    crate.SetLocalScale(scaleCase.localScale);

    ASSERT_TRUE(crate.SetParent(newParent, false));
    ExpectNear(crate.LocalScale(), scaleCase.localScale, "local scale");
    const glm::vec3 parentScale = newParent != nullptr ? newParent->LossyScale() : glm::vec3(1.0f);
    if (scaleCase.newParent.yaw == 0.0f)
        ExpectNear(crate.LossyScale(), scaleCase.localScale * parentScale, "world scale");
}

INSTANTIATE_TEST_SUITE_P(Parents, ReparentScaleTest, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
