// Trigger contacts in the real Bullet world: once per new contact, to both objects, again only after
// leaving; switching a collider off ends its contacts.

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Switches its own trigger off at its first contact, as a racer does at the finish.
class SwitchOff : public Component {
    ENGINE_COMPONENT("TestSwitchOff")
public:
    Collider* own = nullptr;
    void OnTriggerContact(Component&) override { own->SetEnabled(false); }
};

// Gives what it touches a body, as a racer does to the pushable it starts pushing.
class Attacher : public Component {
    ENGINE_COMPONENT("TestAttacher")
public:
    void OnTriggerContact(Component& other) override {
        GameObject& object = other.GetGameObject();
        if (object.GetComponent<RigidBody>() == nullptr)
            object.AddComponent<RigidBody>()->useGravity = false;
    }
};

// Destroys what it touches at once.
class Destroyer : public Component {
    ENGINE_COMPONENT("TestDestroyer")
public:
    void OnTriggerContact(Component& other) override { GetScene().DestroyImmediate(&other.GetGameObject()); }
};

class TriggerTest : public PhysicsFixture {
protected:
    ContactRecorder* zoneLog = nullptr;
    ContactRecorder* runnerLog = nullptr;
    RigidBody* runner = nullptr;
    BoxCollider* zone = nullptr;

    // A static trigger box 2 units wide at z = 5, and a ball body that starts at z = 0.
    void SetUp() override {
        GameObject& finish = Object("Finish", {0.0f, 0.0f, 5.0f});
        zone = &Box(finish, {2.0f, 2.0f, 2.0f}, true);
        zoneLog = finish.AddComponent<ContactRecorder>();
        GameObject& ball = Object("Runner", {0.0f, 0.0f, 0.0f});
        Sphere(ball, 0.5f);
        runner = ball.AddComponent<RigidBody>();
        runner->useGravity = false;
        runnerLog = ball.AddComponent<ContactRecorder>();
    }

    float RunnerZ() const { return runner->Position().z; }
};

TEST_F(TriggerTest, OncePerNewContactOnBothSidesAndAgainOnlyAfterLeaving) {
    runner->SetVelocity({0.0f, 0.0f, 2.0f});
    while (RunnerZ() < 3.45f)
        Steps(1);
    EXPECT_TRUE(zoneLog->contacts.empty()) << "not touching yet";
    while (zoneLog->contacts.empty() && RunnerZ() < 4.0f)
        Steps(1);
    EXPECT_NEAR(RunnerZ(), 3.5f, 0.1f) << "reported within a step of the ball's front reaching the zone";
    EXPECT_EQ(zoneLog->contacts, (std::vector<std::string>{"Runner/SphereCollider"}));
    EXPECT_EQ(runnerLog->contacts, (std::vector<std::string>{"Finish/BoxCollider"}));
    EXPECT_EQ(world->TriggerContactCount(), 1);

    Steps(90);  // all the way through
    EXPECT_GT(RunnerZ(), 6.6f);
    EXPECT_EQ(zoneLog->contacts.size(), 1u) << "no repeats while inside";
    EXPECT_EQ(runnerLog->contacts.size(), 1u);
    EXPECT_EQ(world->TriggerContactCount(), 0);

    runner->SetVelocity({0.0f, 0.0f, -2.0f});
    Steps(40);
    EXPECT_EQ(zoneLog->contacts.size(), 2u) << "coming back in is a new contact";
    EXPECT_EQ(runnerLog->contacts.size(), 2u);
}

TEST_F(TriggerTest, SwitchingAColliderOffEndsItsContacts) {
    runner->GetTransform().SetPosition({0.0f, 0.0f, 5.0f});
    Steps(2);
    ASSERT_EQ(zoneLog->contacts.size(), 1u);
    zone->SetEnabled(false);
    EXPECT_EQ(world->TriggerContactCount(), 0);
    Steps(5);
    EXPECT_EQ(zoneLog->contacts.size(), 1u);
    zone->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(zoneLog->contacts.size(), 2u) << "on again, it is a new contact";
    EXPECT_EQ(runnerLog->contacts.size(), 2u);

    // Deactivating the object does the same.
    runner->GetGameObject().SetActive(false);
    Steps(3);
    runner->GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->contacts.size(), 3u);
}

TEST_F(TriggerTest, AHandlerSwitchingItsTriggerOffStopsTheOtherHalf) {
    // The zone's collider is older, so the zone's half of a contact comes first; it switches the zone off.
    zoneLog->SetEnabled(false);
    zone->GetGameObject().AddComponent<SwitchOff>()->own = zone;
    runner->GetTransform().SetPosition({0.0f, 0.0f, 3.7f});
    Steps(2);
    EXPECT_FALSE(zone->Enabled());
    EXPECT_TRUE(runnerLog->contacts.empty()) << "the contact ended before the runner's half";
    EXPECT_EQ(world->TriggerContactCount(), 0);
}

TEST_F(TriggerTest, StaticThingsNeverReportAndNeitherDoesABodyWithItsOwnTrigger) {
    GameObject& post = Object("Post", {0.0f, 0.0f, 5.0f});
    Box(post, {0.5f, 0.5f, 0.5f});
    auto* postLog = post.AddComponent<ContactRecorder>();
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 1.0f, true);  // the runner's own trigger, around its own collider
    Steps(5);
    EXPECT_TRUE(postLog->contacts.empty()) << "a static collider inside a static trigger";
    EXPECT_TRUE(runnerLog->contacts.empty()) << "a body's trigger does not meet its own collider";
    EXPECT_TRUE(zoneLog->contacts.empty());
}

TEST_F(TriggerTest, BodyTriggerMeetsStaticSolidsAndOtherTriggers) {
    // A racer-like setup: the runner carries a trigger and meets a static box (a pushable at rest).
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 1.0f, true);
    GameObject& crate = Object("Crate", {3.0f, 0.0f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    auto* crateLog = crate.AddComponent<ContactRecorder>();
    runner->SetVelocity({1.0f, 0.0f, 0.0f});
    Steps(150);
    EXPECT_EQ(crateLog->contacts, (std::vector<std::string>{"Runner/SphereCollider"}));
    EXPECT_EQ(runnerLog->contacts, (std::vector<std::string>{"Crate/BoxCollider"}));
    EXPECT_GT(runner->Position().x, 0.8f);
    EXPECT_LT(runner->Position().x, 2.0f + 1e-3f) << "the solid sphere stopped at the crate";
}

// A trigger held out ahead of its body swings round with it: turned a quarter, it meets the crate that was
// off to its side, and turned back it leaves it.
TEST_F(TriggerTest, ABodysTriggerTurnsWithItsBody) {
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 0.5f, true).center = {0.0f, 0.0f, 2.0f};
    GameObject& crate = Object("Crate", {2.0f, 0.0f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    auto* crateLog = crate.AddComponent<ContactRecorder>();
    Steps(3);
    EXPECT_TRUE(crateLog->contacts.empty()) << "the trigger starts ahead, clear of the crate";
    runner->MoveRotation(QuaternionFromEuler({0.0f, 90.0f, 0.0f}));
    Steps(2);
    EXPECT_EQ(crateLog->contacts, (std::vector<std::string>{"Runner/SphereCollider"}));
    EXPECT_EQ(world->TriggerContactCount(), 1);
    runner->MoveRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Steps(2);
    EXPECT_EQ(world->TriggerContactCount(), 0) << "turned back, the trigger has left the crate";
}

// A body's trigger told to skip a layer's static solids (a racer's, the ground): only those pairs go;
// static solids on other layers, triggers and bodies on the skipped layer still meet it.
struct SkipCase {
    const char* name;
    int32_t layer;  // the fixture's: 11 obstacles, 12 the ground
    bool isTrigger;
    bool hasBody;
    bool isMet;
};
class TriggerSkipTest : public TriggerTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(TriggerSkipTest, ABodysTriggerSkipsOnlyStaticSolidsOnItsSkippedLayers) {
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 1.0f, true).ignoredStaticLayers = LayerMask::FromLayers({kGround});
    GameObject& other = Object("Other", {1.2f, 0.0f, 0.0f}, GetParam().layer);
    Box(other, {1.0f, 1.0f, 1.0f}, GetParam().isTrigger);
    if (GetParam().hasBody)
        other.AddComponent<RigidBody>()->useGravity = false;
    auto* otherLog = other.AddComponent<ContactRecorder>();
    Steps(2);
    const auto met = GetParam().isMet ? std::vector<std::string>{"Runner/SphereCollider"} : std::vector<std::string>{};
    EXPECT_EQ(otherLog->contacts, met);
    EXPECT_EQ(world->TriggerContactCount(), GetParam().isMet ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, TriggerSkipTest,
    ::testing::Values(SkipCase{"StaticSolidOnTheSkippedLayer", 12, false, false, false},
                      SkipCase{"StaticSolidOnAnotherLayer", 11, false, false, true},
                      SkipCase{"StaticTriggerOnTheSkippedLayer", 12, true, false, true},
                      SkipCase{"BodyOnTheSkippedLayer", 12, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Static things are boxed again only when they move: one carried by its transform onto a resting body
// (a racer's trigger, or its solid) is met there, at once, and no longer where it was.
struct MovedOntoCase {
    const char* name;
    bool isTrigger;     // the moved thing; a solid one is met by the body's own trigger
    bool isKinematic;   // a kinematic body rather than a static collider
};
class TriggerMovedOntoTest : public TriggerTest, public ::testing::WithParamInterface<MovedOntoCase> {};

TEST_P(TriggerMovedOntoTest, AMovedStaticOrKinematicThingIsMetAtItsNewPlace) {
    GameObject& ball = runner->GetGameObject();
    ball.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    Sphere(ball, 1.0f, true);
    GameObject& thing = Object("Thing", {0.0f, 0.0f, -20.0f});
    Box(thing, {1.0f, 1.0f, 1.0f}, GetParam().isTrigger);
    if (GetParam().isKinematic)
        thing.AddComponent<RigidBody>()->isKinematic = true;
    auto* thingLog = thing.AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_TRUE(thingLog->contacts.empty());
    // Onto the ball, which rests far from the finish (asleep, were it not held awake by its trigger).
    thing.GetTransform().SetPosition({20.5f, 0.0f, 0.0f});
    Steps(1);
    ASSERT_FALSE(thingLog->contacts.empty());
    EXPECT_EQ(thingLog->contacts.front(), "Runner/SphereCollider");
    // Rays pass triggers by: past a trigger they reach the ball, past a solid they stop at it.
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({20.2f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, 20.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.Object(), GetParam().isTrigger ? &ball : &thing);
    EXPECT_FALSE(world->Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -1.0f}, 20.0f, LayerMask::Everything(), hit))
        << "nothing left at the old place";
}

INSTANTIATE_TEST_SUITE_P(Things, TriggerMovedOntoTest,
                         ::testing::Values(MovedOntoCase{"StaticTrigger", true, false},
                                           MovedOntoCase{"StaticSolid", false, false},
                                           MovedOntoCase{"KinematicSolid", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, ContactNamesTheChildColliderOfACompoundBody) {
    GameObject& ball = runner->GetGameObject();
    auto* nose = ball.AddComponent<BoxCollider>();  // a second solid, ahead of the sphere
    nose->center = {0.0f, 0.0f, 1.0f};
    nose->size = {0.2f, 0.2f, 0.6f};
    runner->SetVelocity({0.0f, 0.0f, 1.0f});
    while (zoneLog->contacts.empty() && RunnerZ() < 4.0f)
        Steps(1);
    EXPECT_EQ(zoneLog->contacts, (std::vector<std::string>{"Runner/BoxCollider"}))
        << "the nose arrives first";
    EXPECT_NEAR(RunnerZ(), 2.7f, 0.05f);
    while (zoneLog->contacts.size() < 2 && RunnerZ() < 5.0f)
        Steps(1);
    EXPECT_EQ(zoneLog->contacts.back(), "Runner/SphereCollider") << "then the sphere, a contact of its own";
}

TEST_F(TriggerTest, AHandlerGivingTheOtherSideABodyDoesNotStartTheContactAgain) {
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 1.0f, true);
    ball.AddComponent<Attacher>();
    GameObject& crate = Object("Crate", {1.2f, 0.0f, 0.0f});
    Box(crate, {1.0f, 1.0f, 1.0f});
    auto* crateLog = crate.AddComponent<ContactRecorder>();
    Steps(1);
    ASSERT_NE(crate.GetComponent<RigidBody>(), nullptr) << "attached during the contact";
    Steps(10);
    EXPECT_EQ(crateLog->contacts.size(), 1u) << "the contact went on through the rebuild";
    EXPECT_EQ(world->TriggerContactCount(), 1);
}

TEST_F(TriggerTest, AHandlerDestroyingWhatItTouchesIsSafe) {
    GameObject& ball = runner->GetGameObject();
    Sphere(ball, 1.0f, true);
    ball.AddComponent<Destroyer>();
    for (int i = 0; i < 3; ++i) {
        GameObject& crate =
            Object("Crate" + std::to_string(i), {1.0f, 0.0f, -0.6f + 0.6f * static_cast<float>(i)});
        Box(crate, {0.5f, 0.5f, 0.5f});
        crate.AddComponent<ContactRecorder>();
    }
    Steps(1);
    EXPECT_EQ(harness.GetScene().Find("Crate0"), nullptr);
    EXPECT_EQ(harness.GetScene().Find("Crate2"), nullptr);
    Steps(5);
    EXPECT_EQ(world->TriggerContactCount(), 0);
    EXPECT_EQ(world->CollisionObjectCount(), 3) << "the zone, the ball and its trigger";
}

}  // namespace
}  // namespace engine::testing
