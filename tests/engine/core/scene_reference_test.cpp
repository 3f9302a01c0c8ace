// References in scene files name one exact target: the first of a type, the n-th of an exact type, the
// n-th deriving from an abstract base. Each kind must survive loading, a save/load round trip and a clone
// (inside the copied tree it moves to the copy, outside it stays, a destroyed target stays unset).

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace engine {
namespace {

// An abstract base, as Collider or Renderer are: handles to it take any of its kinds.
class Part : public Component {
    ENGINE_COMPONENT_BASE("Part")
public:
    float weight = 1.0f;
    void Reflect(FieldVisitor& visitor) override { visitor.Field("weight", weight); }
};

class Wheel : public Part {
    ENGINE_COMPONENT("Wheel")
};

class Bolt : public Part {
    ENGINE_COMPONENT("Bolt")
};

class Holder : public Component {
    ENGINE_COMPONENT("Holder")
public:
    Handle<Wheel> wheel;
    Handle<Wheel> spare;
    Handle<Part> bolt;
    Handle<Part> part;
    Handle<Bolt> outside;
    Handle<Transform> seat;
    Handle<Bolt> lost;
    std::vector<Handle<Part>> parts;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("wheel", wheel);
        visitor.Field("spare", spare);
        visitor.Field("bolt", bolt);
        visitor.Field("part", part);
        visitor.Field("outside", outside);
        visitor.Field("seat", seat);
        visitor.Field("lost", lost);
        visitor.Field("parts", parts);
    }
};

// Car carries two wheels and a bolt before its holder; the seat carries the bolt that gets destroyed.
const char* kScene = R"({"objects": [
  {"name": "Car", "components": [
      {"type": "Wheel", "weight": 1}, {"type": "Wheel", "weight": 2}, {"type": "Bolt", "weight": 3},
      {"type": "Holder", "wheel": "Car", "spare": "Car:Wheel[1]", "bolt": "Car:Bolt", "part": "Car:Part[1]",
       "outside": "World", "seat": "Car/Seat", "lost": "Car/Seat:Bolt",
       "parts": ["Car:Part[2]", "World:Part", "Car:Wheel[0]"]}],
   "children": [{"name": "Seat", "components": [{"type": "Bolt", "weight": 4}]}]},
  {"name": "World", "components": [{"type": "Bolt", "weight": 5}]}
]})";

using Pick = std::function<Object*(const Holder&)>;
using Expect = std::function<Object*(GameObject& car, GameObject& world)>;

struct ReferenceCase {
    const char* what;
    Pick field;
    Expect target;
    // Where the holder's saved node keeps it, and what a save writes there (null: left unset).
    const char* savedAt;
    nlohmann::json saved;
};

Component* Nth(GameObject& object, size_t index) {
    return object.Components()[index].get();
}

const std::vector<ReferenceCase>& Cases() {
    static const std::vector<ReferenceCase> cases = {
        {"first of a type", [](const Holder& h) { return h.wheel.Get(); },
         [](GameObject& car, GameObject&) { return Nth(car, 0); }, "/wheel", "#0"},
        {"exact second of a type", [](const Holder& h) { return h.spare.Get(); },
         [](GameObject& car, GameObject&) { return Nth(car, 1); }, "/spare", "#0:Wheel[1]"},
        {"exact type through a base field", [](const Holder& h) { return h.bolt.Get(); },
         [](GameObject& car, GameObject&) { return Nth(car, 2); }, "/bolt", "#0:Bolt"},
        {"abstract base type", [](const Holder& h) { return h.part.Get(); },
         [](GameObject& car, GameObject&) { return Nth(car, 1); }, "/part", "#0:Wheel[1]"},
        {"abstract base in a list", [](const Holder& h) { return h.parts.at(0).Get(); },
         [](GameObject& car, GameObject&) { return Nth(car, 2); }, "/parts/0", "#0:Bolt"},
        {"outside the copied tree", [](const Holder& h) { return h.outside.Get(); },
         [](GameObject&, GameObject& world) { return Nth(world, 0); }, "/outside", "#1"},
        {"outside, in a list", [](const Holder& h) { return h.parts.at(1).Get(); },
         [](GameObject&, GameObject& world) { return Nth(world, 0); }, "/parts/1", "#1"},
        {"inside it", [](const Holder& h) { return h.seat.Get(); },
         [](GameObject& car, GameObject&) { return car.GetTransform().Child(0); }, "/seat", "#0/#0"},
        {"destroyed target", [](const Holder& h) { return h.lost.Get(); },
         [](GameObject&, GameObject&) { return nullptr; }, "/lost", nullptr},
    };
    return cases;
}

enum class Stage : int32_t { Load = 0, RoundTrip = 1, Clone = 2 };

class SceneReferenceTest : public ::testing::TestWithParam<Stage> {
protected:
    Harness harness;
    void SetUp() override {
        harness.Components().Register<Wheel>();
        harness.Components().Register<Bolt>();
        harness.Components().Register<Holder>();
        ASSERT_TRUE(harness.LoadSceneText(kScene));
        // The seat's bolt goes after loading: every later stage must keep the reference unset.
        harness.GetScene().DestroyImmediate(Nth(*harness.GetScene().Find("Car/Seat"), 0));
    }
    GameObject& Car() { return *harness.GetScene().Find("Car"); }
    GameObject& World() { return *harness.GetScene().Find("World"); }
};

TEST_P(SceneReferenceTest, EveryKindPointsAtItsExactTarget) {
    GameObject* car = &Car();
    GameObject* world = &World();
    const nlohmann::json saved = SceneFile::Save(harness.GetScene().Roots());
    if (GetParam() == Stage::RoundTrip) {
        harness.GetScene().DestroyAll();
        harness.Advance();
        ASSERT_TRUE(SceneFile::LoadDocument(harness.GetRuntime(), saved, "saved").has_value());
        car = &Car();
        world = &World();
    } else if (GetParam() == Stage::Clone) {
        car = harness.GetRuntime().Clone(Car());
        ASSERT_NE(car, nullptr);
        ASSERT_NE(car, &Car());
    }
    const Holder* holder = car->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    for (const ReferenceCase& row : Cases()) {
        SCOPED_TRACE(row.what);
        Object* expected = row.target(*car, *world);
        EXPECT_EQ(row.field(*holder), expected);
        if (GetParam() == Stage::Load) {
            // The plain path wherever it names the same target, as a level author would write it.
            const nlohmann::json& holderNode = saved["objects"][0]["components"][3];
            EXPECT_EQ(holderNode[nlohmann::json::json_pointer(row.savedAt)], row.saved);
        }
    }
    if (GetParam() == Stage::RoundTrip) {
        EXPECT_EQ(SceneFile::Save(harness.GetScene().Roots()), saved);
    }
}

std::string StageName(Stage stage) {
    switch (stage) {
        case Stage::Load:
            return "AfterLoad";
        case Stage::RoundTrip:
            return "AfterSaveAndLoad";
        case Stage::Clone:
            return "AfterClone";
    }
    return "Unknown";
}

void PrintTo(Stage stage, std::ostream* out) {
    *out << StageName(stage);
}

std::string StageTestName(const ::testing::TestParamInfo<Stage>& info) {
    return StageName(info.param);
}

INSTANTIATE_TEST_SUITE_P(Stages, SceneReferenceTest,
                         ::testing::Values(Stage::Load, Stage::RoundTrip, Stage::Clone), StageTestName);

TEST(SceneReferenceBase, GetComponentOfABaseFindsItsDerivedComponentsInOrder) {
    Harness harness;
    GameObject& car = harness.GetScene().CreateObject("Car");
    auto* holder = car.AddComponent<Holder>();
    auto* wheel = car.AddComponent<Wheel>();
    auto* bolt = car.AddComponent<Bolt>();
    EXPECT_EQ(car.GetComponent<Part>(), wheel);
    EXPECT_EQ(car.GetComponents<Part>(), (std::vector<Part*>{wheel, bolt}));
    EXPECT_EQ(car.GetComponent<Bolt>(), bolt);
    harness.GetScene().DestroyImmediate(wheel);
    EXPECT_EQ(car.GetComponent<Part>(), bolt) << "a destroyed component is never found";
    EXPECT_EQ(car.GetComponent<Holder>(), holder);
}

}  // namespace
}  // namespace engine
