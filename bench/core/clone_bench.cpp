// Cost of cloning a live object tree: the in-memory copy against the JSON round trip it replaced (write
// the tree as a scene document, load it back with full validation), on a racer-sized prefab and on a
// level-sized template. Both clone the same source in the same run, every copy is checked (references
// inside point into the copy, outside ones stay), and the in-memory benchmark reports how many times
// faster it is than the JSON one that ran just before it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/detail/scene_json_clone.h"
#include "engine/testing/harness.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_file.h"

namespace {

using engine::FieldVisitor;
using engine::GameObject;
using engine::Handle;
using nlohmann::json;

// Plain values with no references. The names passed to the visitor are the keys RacerNode writes,
// so a renamed field must change in both places.
class BenchBody : public engine::Component {
    ENGINE_COMPONENT("BenchBody")
public:
    float mass = 1.0f;
    float drag = 0.0f;
    bool useGravity = true;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("mass", mass);
        visitor.Field("drag", drag);
        visitor.Field("useGravity", useGravity);
    }
};

// The racer's root carries two of these, so a reference to one of them has to say which.
class BenchCollider : public engine::Component {
    ENGINE_COMPONENT("BenchCollider")
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("isTrigger", isTrigger);
        visitor.Field("center", center);
        visitor.Field("size", size);
    }
};

class BenchEye : public engine::Component {
    ENGINE_COMPONENT("BenchEye")
public:
    float range = 10.0f;
    BenchEye() {
        // The operation does nothing, but it has to exist: the racer's onFinish event names
        // "Blink" on this component.
        RegisterOperation("Blink", [] {});
    }
    void Reflect(FieldVisitor& visitor) override { visitor.Field("range", range); }
};

// Has no fields. It sits on the Track object beside the cloned tree, as the target of references
// that must still point to the original after a clone.
class BenchMarker : public engine::Component {
    ENGINE_COMPONENT("BenchMarker")
};

// A record nested in a component, not a component itself, so cloning also has to go through a
// field with fields of its own.
struct BenchTuning {
    float min = 0.0f;
    float max = 1.0f;
    void Reflect(FieldVisitor& visitor) {
        visitor.Field("min", min);
        visitor.Field("max", max);
    }
};

// Gathers the harder kinds of field in one component: a nested record, references to a transform,
// a component and an object, a list of references and an event. In the racer `track` leads out of
// the tree and the other references stay inside it.
class BenchBrain : public engine::Component {
    ENGINE_COMPONENT("BenchBrain")
public:
    std::string label;
    BenchTuning speed;
    Handle<engine::Transform> head;
    Handle<BenchCollider> trigger;
    Handle<GameObject> self;
    std::vector<Handle<GameObject>> wheels;
    Handle<BenchMarker> track;
    engine::SceneEvent onFinish;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("label", label);
        visitor.Field("speed", speed);
        visitor.Field("head", head);
        visitor.Field("trigger", trigger);
        visitor.Field("self", self);
        visitor.Field("wheels", wheels);
        visitor.Field("track", track);
        visitor.Field("onFinish", onFinish);
    }
};

// A part that points up to its owner and across to a sibling, as wheels, limbs and level props do.
class BenchLink : public engine::Component {
    ENGINE_COMPONENT("BenchLink")
public:
    float weight = 1.0f;
    Handle<engine::Transform> anchor;
    Handle<GameObject> owner;
    // Stays empty unless Link() is called with isOutside, so the check meets empty references as
    // well as set ones.
    Handle<BenchMarker> outside;
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("weight", weight);
        visitor.Field("anchor", anchor);
        visitor.Field("owner", owner);
        visitor.Field("outside", outside);
    }
};

// Builds one object node of the scene document. In nlohmann's braced lists, a list made only of
// pairs that start with a string becomes an object and other lists become arrays, which is why a
// lone component below needs its extra braces.
json Object(const std::string& name, json components, json children = json::array()) {
    json node = {{"name", name}, {"position", {0.5, 1.0, -2.0}}, {"components", std::move(components)}};
    // A leaf gets no "children" key at all.
    if (!children.empty())
        node["children"] = std::move(children);
    return node;
}

// Both references are full paths from the root object, such as "Racer/Wheel0". Track is a second
// root, which CloneSource adds to the document.
json Link(const std::string& anchor, const std::string& owner, bool isOutside) {
    json link = {{"type", "BenchLink"}, {"weight", 2.5}, {"anchor", anchor}, {"owner", owner}};
    if (isOutside)
        link["outside"] = "Track";
    return link;
}

// Racer: a root with 10 objects below it and 15 components, most of them with references.
json RacerNode() {
    json wheels = json::array();
    json wheelPaths = json::array();
    // Only Wheel0 refers to Track. The paths are collected in the same loop, so the brain's
    // `wheels` list matches the names of the objects made here.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Wheel" + std::to_string(i);
        wheels.push_back(Object(name, {Link("Racer/" + name, "Racer", i == 0)}));
        wheelPaths.push_back("Racer/" + name);
    }
    json children = {
        Object("Body", {Link("Racer/Rig/Bone", "Racer/Body", false)},
               {Object("Head", {{{"type", "BenchEye"}, {"range", 25}}})}),
        Object("Rig", {{{"type", "BenchEye"}}}, {Object("Bone", {Link("Racer/Body/Head", "Racer", false)})}),
        Object("Trail", {{{"type", "BenchLink"}, {"enabled", false}}, {{"type", "BenchCollider"}}}),
        Object("Shadow", {{{"type", "BenchCollider"}, {"size", {1, 0.1, 2}}}}),
    };
    // The moves leave nulls in `wheels`, so it must not be used after this loop.
    for (json& wheel : wheels)
        children.push_back(std::move(wheel));
    // "Racer:BenchCollider[1]" carries an index because the root has two colliders. The onFinish
    // value is a list holding one call, hence its additional braces.
    json brain = {
        {"type", "BenchBrain"},
        {"label", "racer"},
        {"speed", {{"min", 4}, {"max", 7.5}}},
        {"head", "Racer/Body/Head"},
        {"trigger", "Racer:BenchCollider[1]"},
        {"self", "Racer"},
        {"wheels", wheelPaths},
        {"track", "Track"},
        {"onFinish", {{{"target", "Racer/Body/Head"}, {"component", "BenchEye"}, {"operation", "Blink"}}}}};
    return Object("Racer",
                  {{{"type", "BenchBody"}, {"mass", 2.5}},
                   {{"type", "BenchCollider"}, {"size", {0.7, 1.8, 0.7}}},
                   {{"type", "BenchCollider"}, {"isTrigger", true}},
                   brain},
                  children);
}

// Level: a root, 10 sections of 19 props each (201 objects), every prop with a collider and a link.
json LevelNode() {
    json sections = json::array();
    for (int s = 0; s < 10; ++s) {
        const std::string section = "Section" + std::to_string(s);
        json props = json::array();
        for (int p = 0; p < 19; ++p) {
            const std::string prop = "Prop" + std::to_string(p);
            // Prop names repeat in every section, so the owner path has to start at Level. Props
            // 0, 5, 10 and 15 refer to Track: 4 in each section, 40 in the level.
            props.push_back(
                Object(prop, {{{"type", "BenchCollider"}, {"isTrigger", p == 0}},
                              Link("Level/" + section, "Level/" + section + "/" + prop, p % 5 == 0)}));
        }
        sections.push_back(Object(section, {Link("Level", "Level/" + section, false)}, props));
    }
    return Object("Level", {{{"type", "BenchEye"}}}, sections);
}

// Holds a scene with the tree to clone and the Track object beside it. `source` points into the
// harness's scene, so it is good only as long as this fixture lives; it stays null when the
// document does not load.
struct CloneSource {
    engine::Harness harness;
    GameObject* source = nullptr;

    explicit CloneSource(json sourceNode) {
        engine::ComponentRegistry& registry = harness.Components();
        // The types are registered before the load because the document names its components by
        // these strings.
        registry.Register<BenchBody>();
        registry.Register<BenchCollider>();
        registry.Register<BenchEye>();
        registry.Register<BenchMarker>();
        registry.Register<BenchBrain>();
        registry.Register<BenchLink>();
        // The tree to clone comes first in the document, since `source` is taken from the front of
        // the roots.
        const json document = {
            {"objects", {std::move(sourceNode), Object("Track", {{{"type", "BenchMarker"}}})}}};
        if (engine::SceneFile::LoadDocument(harness.GetRuntime(), document, "bench").has_value()) {
            source = harness.GetScene().Roots().front();
        }
    }
};

// A reference may hold an object, a transform or another component, so each is traced to its game
// object first. The root itself counts as inside. A null target fails every cast and counts as
// outside.
bool IsIn(const engine::Object* target, const GameObject& tree) {
    const GameObject* object = dynamic_cast<const GameObject*>(target);
    if (const auto* transform = dynamic_cast<const engine::Transform*>(target))
        object = &transform->GetGameObject();
    if (const auto* component = dynamic_cast<const engine::Component*>(target))
        object = &component->GetGameObject();
    return object != nullptr && (object == &tree || object->GetTransform().IsChildOf(tree.GetTransform()));
}

// Every reference and event target of a component, in Reflect order.
class TargetCollector final : public FieldVisitor {
public:
    // Empty references are kept as nulls, so the same index means the same reference in the
    // source's list and in the copy's.
    std::vector<engine::Object*> targets;
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int32_t&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void Visit(std::string_view, glm::quat&) override {}
    void Visit(std::string_view, engine::TemplateRef&) override {}
    void Visit(std::string_view, engine::SceneEvent& value) override {
        for (const engine::SceneEventCall& call : value.Calls())
            targets.push_back(call.target.Get());
    }
    void VisitReference(std::string_view, engine::ReferenceField& reference) override {
        targets.push_back(reference.Target());
    }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    // Answers with the size the list already has, so collecting targets does not ask for a
    // different length.
    size_t BeginList(std::string_view, size_t currentSize) override { return currentSize; }
    void EndList() override {}
};

// References out of the tree stay; references into it point into the copy, never into the source.
bool KeepsOutsideAndMovesInside(GameObject& copy, GameObject& source, GameObject& copyRoot,
                                GameObject& sourceRoot) {
    // Equal counts are required before the loops below, which use one index for both trees.
    if (copy.Components().size() != source.Components().size() ||
        copy.GetTransform().ChildCount() != source.GetTransform().ChildCount()) {
        return false;
    }
    for (size_t i = 0; i < copy.Components().size(); ++i) {
        TargetCollector fromCopy;
        TargetCollector fromSource;
        copy.Components()[i]->Reflect(fromCopy);
        source.Components()[i]->Reflect(fromSource);
        if (fromCopy.targets.size() != fromSource.targets.size())
            return false;
        for (size_t t = 0; t < fromCopy.targets.size(); ++t) {
            engine::Object* original = fromSource.targets[t];
            engine::Object* copied = fromCopy.targets[t];
            const bool isInside = IsIn(original, sourceRoot);
            // Wheel0 shows both cases: its owner, the racer's root, must lead into the copy, while
            // its `outside` must still be the same Track pointer. An empty reference counts as
            // outside, so it must be empty in the copy too. This proves only that a target is
            // somewhere in the copy; SavesLikeItsSource compares the exact place.
            if (isInside ? !IsIn(copied, copyRoot) : copied != original)
                return false;
        }
    }
    for (size_t i = 0; i < copy.GetTransform().ChildCount(); ++i) {
        // The two roots are passed down unchanged, because a reference deep in the tree may lead
        // anywhere in it, as a wheel's does to the racer's root.
        if (!KeepsOutsideAndMovesInside(copy.GetTransform().Child(i)->GetGameObject(),
                                        source.GetTransform().Child(i)->GetGameObject(), copyRoot,
                                        sourceRoot)) {
            return false;
        }
    }
    return true;
}

// The copy saves to the very document its source saves to: every value, flag, pose and inside reference
// at the same place.
bool SavesLikeItsSource(GameObject& copy, const json& sourceDocument) {
    return engine::SceneFile::Save({&copy}) == sourceDocument;
}

// Counts the object itself too: 11 for the racer, 201 for the level.
size_t CountObjects(const GameObject& object) {
    size_t count = 1;
    for (const engine::Transform* child : object.GetTransform().Children())
        count += CountObjects(child->GetGameObject());
    return count;
}

// Shared by all benchmarks in the process and keyed by shape. The JSON run of a shape stores its
// average here and the in-memory run reads it.
std::map<std::string, double>& JsonSecondsPerClone() {
    static std::map<std::string, double> seconds;
    return seconds;
}

using CloneFunction = GameObject* (*)(engine::Runtime&, GameObject&);

GameObject* CloneInMemory(engine::Runtime& runtime, GameObject& source) {
    return runtime.Clone(source);
}

GameObject* CloneThroughJson(engine::Runtime& runtime, GameObject& source) {
    // The full qualification matters: the bare name would call this wrapper again without end.
    return engine::detail::CloneThroughJson(runtime, source);
}

// Times one way of cloning one shape. Each iteration clones the source, checks the copy and
// destroys it, and only the clone call lies between the two clock readings. `shape` must be the
// same string for both ways, or the ratio is not reported.
void RunClones(benchmark::State& state, const std::string& shape, json (*node)(), CloneFunction clone,
               bool isJson) {
    CloneSource fixture(node());
    if (fixture.source == nullptr) {
        state.SkipWithError("the source did not load");
        return;
    }
    engine::Scene& scene = fixture.harness.GetScene();
    // Saved once before the loop, as the document the first and the last copy are compared with.
    const json sourceDocument = engine::SceneFile::Save({fixture.source});
    double total = 0.0;
    int64_t done = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        GameObject* copy = clone(fixture.harness.GetRuntime(), *fixture.source);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        // The benchmarks are registered with UseManualTime, so this figure is what gets reported,
        // and checking and destroying the copy add nothing to it.
        state.SetIterationTime(seconds);
        total += seconds;
        // Every copy's references are checked; the whole document of the first and the last copy (saving
        // a copy each time would churn the heap and slow both sides down for reasons of its own).
        const bool isChecked =
            copy != nullptr && copy != fixture.source &&
            KeepsOutsideAndMovesInside(*copy, *fixture.source, *copy, *fixture.source) &&
            ((done != 0 && done + 1 != state.max_iterations) || SavesLikeItsSource(*copy, sourceDocument));
        // Counted after the check, so with 3000 iterations the check sees 0 for the first copy and
        // 2999 for the last, the two that are compared in full.
        ++done;
        if (!isChecked) {
            // A wrong copy fails the whole run, not just this benchmark.
            std::fprintf(stderr, "%s clone of the %s is not exact\n",
                         isJson ? "JSON round-trip" : "In-memory", shape.c_str());
            std::exit(1);
        }
        // The copy goes before the next clone, so the scene does not grow from one iteration to
        // the next. `copy` must not be used after this.
        scene.DestroyImmediate(copy);
        scene.FreeDestroyed();
    }
    // An average in seconds over the whole run, in the same unit for both ways so that they can be
    // divided.
    const double perClone = total / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(CountObjects(*fixture.source));
    // When a filter leaves out the JSON benchmark there is no figure for the shape, and the
    // counter is omitted instead of showing a ratio of zero. For example, 300 microseconds through
    // JSON against 30 in memory reports 10.
    if (isJson) {
        JsonSecondsPerClone()[shape] = perClone;
    } else if (JsonSecondsPerClone().count(shape) > 0) {
        state.counters["timesFasterThanJson"] = JsonSecondsPerClone()[shape] / perClone;
    }
}

// The shape name and the node builder here must match those of CloneRacerInMemory, so that both
// clone the same tree and share one entry in the table.
void CloneRacerJsonRoundTrip(benchmark::State& state) {
    RunClones(state, "racer", RacerNode, CloneThroughJson, true);
}
void CloneRacerInMemory(benchmark::State& state) {
    RunClones(state, "racer", RacerNode, CloneInMemory, false);
}
void CloneLevelJsonRoundTrip(benchmark::State& state) {
    RunClones(state, "level", LevelNode, CloneThroughJson, true);
}
// Reads the figure CloneLevelJsonRoundTrip stored under "level".
void CloneLevelInMemory(benchmark::State& state) {
    RunClones(state, "level", LevelNode, CloneInMemory, false);
}

// The JSON side of each pair runs first: its figure is what the in-memory side is measured against.
BENCHMARK(CloneRacerJsonRoundTrip)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// The iteration count is fixed, so state.max_iterations is known from the start and RunClones can
// tell which copy is the last.
BENCHMARK(CloneRacerInMemory)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Fewer iterations for a bigger tree: 200 clones of 201 objects make 40,200 objects, near the
// 33,000 of 3000 racers with 11 each.
BENCHMARK(CloneLevelJsonRoundTrip)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Has to stay below the JSON level benchmark, since benchmarks run in the order they are
// registered.
BENCHMARK(CloneLevelInMemory)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
