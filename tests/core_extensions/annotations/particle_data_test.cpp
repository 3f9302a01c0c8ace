// Particle effect references: playing in place, clones that play and go after their lifetime, and effects
// that are unset or destroyed.

#include <gtest/gtest.h>

#include "core_extensions/annotations/particle_data.h"
#include "engine/core/field_describer.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene.h"
#include "engine/render/register_render_components.h"
#include "engine/testing/harness.h"

namespace CoreExtensions {
namespace {

// A holder of a ParticleData field, as game components hold them.
class Confetti : public engine::Component {
    ENGINE_COMPONENT("Confetti")
public:
    ParticleData burst;
    // The name given here is both the key in scene files and the prefix of the nested fields, as
    // in "burst.lifeTime".
    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("burst", burst); }
};

class ParticleDataTest : public ::testing::Test {
protected:
    // The effect does not start by itself, so IsPlaying() can only become true through a call
    // under test. Its particles live for 10 seconds, well past the 2 second lifeTime, so a clone
    // that vanishes after 2 seconds went because of lifeTime and not because its particles ran
    // out.
    void SetUp() override {
        engine::RegisterRenderComponents(harness.Components());
        harness.Components().Register<Confetti>();
        engine::GameObject& object = harness.GetScene().CreateObject("Sparks");
        sparks = object.AddComponent<engine::ParticleSystem>();
        sparks->isPlayingOnActivate = false;
        sparks->startLifetime = 10.0f;
        data.effect.Reset(sparks);
        data.lifeTime = 2.0f;
    }

    // Live clones of the effect's object: every object named like it but the original.
    std::vector<engine::GameObject*> Clones() {
        std::vector<engine::GameObject*> clones;
        for (const auto& object : harness.GetScene().AllObjects()) {
            // Clones keep the name of their template, so the original is told apart by its
            // address. The IsAlive() check leaves out destroyed objects that the scene may still
            // list. As this goes through sparks, it is meant for tests in which the original still
            // exists.
            if (object->IsAlive() && object->Name() == "Sparks" && object.get() != &sparks->GetGameObject())
                clones.push_back(object.get());
        }
        return clones;
    }

    engine::Harness harness;
    // Not owned: the component belongs to the scene inside harness. The data field refers to the
    // same component through a handle instead.
    engine::ParticleSystem* sparks = nullptr;
    ParticleData data;
};

TEST_F(ParticleDataTest, PlayStartsTheEffectItself) {
    data.Play();
    EXPECT_TRUE(sparks->IsPlaying());
    // Play() works on the referenced effect in place, so no copy may appear in the scene.
    EXPECT_TRUE(Clones().empty());
}

TEST_F(ParticleDataTest, AClonePlaysForItsLifetimeAndThenGoes) {
    engine::GameObject& holder = harness.GetScene().CreateObject("Holder");
    data.CreateAndPlay(&holder.GetTransform());

    const std::vector<engine::GameObject*> clones = Clones();
    ASSERT_EQ(clones.size(), 1u);
    // A handle turns false once its object is destroyed, so it can be asked after the clone is
    // gone, when the raw pointer in clones may no longer be used.
    const engine::Handle<engine::GameObject> clone(clones[0]);
    EXPECT_EQ(clone->GetTransform().Parent(), &holder.GetTransform());
    EXPECT_TRUE(clone->GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying()) << "the template stays as it was";

    // The two steps bracket the 2 second lifetime: the clone is still there at 1.9 seconds and
    // gone at 2.1.
    harness.AdvanceSeconds(1.9f);
    EXPECT_TRUE(clone);
    harness.AdvanceSeconds(0.2f);
    EXPECT_FALSE(clone);
    EXPECT_TRUE(sparks->IsAlive());
}

TEST_F(ParticleDataTest, EveryCallMakesItsOwnClone) {
    // The first clone is due to go at 2 seconds and the second, made at 1 second, at 3. The checks
    // fall at 2.5 seconds, when one is left, and at 3.5, when none is.
    data.CreateAndPlay();
    harness.AdvanceSeconds(1.0f);
    data.CreateAndPlay();
    ASSERT_EQ(Clones().size(), 2u);
    for (engine::GameObject* clone : Clones())
        EXPECT_EQ(clone->GetTransform().Parent(), nullptr) << "at the scene root";

    harness.AdvanceSeconds(1.5f);
    EXPECT_EQ(Clones().size(), 1u) << "the first one's two seconds are up";
    harness.AdvanceSeconds(1.0f);
    EXPECT_TRUE(Clones().empty());
}

TEST_F(ParticleDataTest, ACloneCanBePlacedInTheWorld) {
    engine::GameObject& holder = harness.GetScene().CreateObject("Holder");
    // The parent is moved away from the origin to show that the position passed in is a world
    // position. Taken as local, it would put the clone at (11, 2, 3), 10 units off.
    holder.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3{0.0f, 1.0f, 0.0f});

    data.CreateAndPlay({1.0f, 2.0f, 3.0f}, turned, &holder.GetTransform());

    ASSERT_EQ(Clones().size(), 1u);
    const engine::Transform& placed = Clones()[0]->GetTransform();
    EXPECT_EQ(placed.Parent(), &holder.GetTransform());
    EXPECT_NEAR(glm::distance(placed.Position(), glm::vec3{1.0f, 2.0f, 3.0f}), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    // Its absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(placed.Rotation(), turned)), 1.0f, 1e-5f);
    EXPECT_TRUE(Clones()[0]->GetComponent<engine::ParticleSystem>()->IsPlaying());
}

TEST_F(ParticleDataTest, WithoutALiveEffectEveryOperationLogsAndDoesNothing) {
    const size_t objectsBefore = harness.GetScene().LiveObjectCount();
    ParticleData unset;
    // Copied while the effect still exists, so this one held a real reference that later went
    // dead, unlike unset, which never had one.
    ParticleData destroyed = data;
    harness.GetScene().DestroyImmediate(&sparks->GetGameObject());
    for (const ParticleData* subject : {&unset, &destroyed}) {
        // A new capture for each subject, so the three errors of the first are not counted again
        // for the second. Each of the three calls must log exactly one line.
        engine::LogCapture log;
        subject->Play();
        subject->CreateAndPlay();
        subject->CreateAndPlay(glm::vec3{0.0f}, glm::quat{1.0f, 0.0f, 0.0f, 0.0f});
        EXPECT_EQ(log.Errors(), std::vector<std::string>(3, "Particle effect has not been assigned"));
    }
    // Only the destroyed Sparks object is missing from the count. A clone made by any of the calls
    // would raise it again.
    EXPECT_EQ(harness.GetScene().LiveObjectCount(), objectsBefore - 1);
}

TEST_F(ParticleDataTest, SceneFilesFillItAsARecord) {
    // The reference is a path to a child that appears later in the file than the component holding
    // it, so references have to be resolved after the objects have been created.
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [
        {"name": "Finish", "components": [
            {"type": "Confetti", "burst": {"effect": "Finish/Burst", "lifeTime": 1.5}} ],
         "children": [ {"name": "Burst", "components": [ {"type": "ParticleSystem"} ] } ] } ]})"));

    const Confetti* confetti = harness.Find<Confetti>("Finish");
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->burst.effect.Get(), harness.Find<engine::ParticleSystem>("Finish/Burst"));
    EXPECT_FLOAT_EQ(confetti->burst.lifeTime, 1.5f);
}

TEST_F(ParticleDataTest, BothFieldsAreHiddenAndTheLifetimeHasAFloorOfZero) {
    Confetti confetti;
    // The record gets an entry of its own with no value, followed by its members under dotted
    // names. The annotations sit on the members and not on the record.
    const std::vector<engine::DescribedField> expected = {
        {"burst", "record", "", {}},
        {"burst.effect", "reference to ParticleSystem", "none", {"HideInInspectorAttribute"}},
        {"burst.lifeTime", "float", "0", {"HideInInspectorAttribute", "MinAttribute(0)"}},
    };
    EXPECT_EQ(engine::DescribeFields(confetti), expected);
}

TEST_F(ParticleDataTest, ANegativeLifetimeIsRefusedWithOneLine) {
    // The lifetime is kept as text because it is pasted into the JSON and then looked for, in the
    // same spelling, in the error message.
    struct LifetimeCase {
        const char* lifeTime;
        bool isLoaded;
    };
    // Zero lies on the boundary and is accepted, while -0.001 shows that even a slightly negative
    // value is refused and not rounded up to 0.
    for (const LifetimeCase& testCase :
         {LifetimeCase{"0", true}, LifetimeCase{"-1", false}, LifetimeCase{"-0.001", false}}) {
        SCOPED_TRACE(testCase.lifeTime);
        // Each case gets its own harness, so an object loaded by the accepted case cannot be found
        // by the lookup that expects nothing after a refusal.
        engine::Harness fresh;
        fresh.Components().Register<Confetti>();
        engine::LogCapture log;
        const bool isLoaded =
            fresh.LoadSceneText(std::string(R"({"objects": [{"name": "Finish", "components": [)"
                                            R"({"type": "Confetti", "burst": {"lifeTime": )") +
                                    testCase.lifeTime + "}}]}]}",
                                "finish.json");
        EXPECT_EQ(isLoaded, testCase.isLoaded);
        if (testCase.isLoaded) {
            EXPECT_TRUE(log.Errors().empty());
            continue;
        }
        // This has to stop the test on failure, since the lines below index the first error.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("finish.json"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(
            log.Errors()[0].find(std::string("burst.lifeTime': must be 0 or more, not ") + testCase.lifeTime),
            std::string::npos)
            << log.Errors()[0];
        EXPECT_EQ(fresh.Find<Confetti>("Finish"), nullptr) << "nothing of a refused file stays";
    }
}

}  // namespace
}  // namespace CoreExtensions
