// One physics step of a level-sized world, through our physics layer and directly on Bullet, in the same
// run: ground, walls, 10 obstacles, 3 pushables and N racers. Every step each racer makes one move
// request and two short sphere casts (the computer racers' probes: radius 0.1, length 1, from one unit
// above its feet, ahead and towards the finish); the watcher casts its fan of 10 rays of length 100 and
// the vision cone its 120 rays of length 50. `ours_over_raw` is our time over Bullet's for that work.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/core/math.h"
#include "engine/physics/physics_components.h"

namespace {

using engine::LayerMask;

constexpr int32_t kCharacter = 10;
constexpr int32_t kObstacle = 11;
constexpr int32_t kGround = 12;
constexpr float kStep = 0.02f;
constexpr float kRacerRadius = 0.35f;
constexpr float kRacerHeight = 1.8f;
constexpr float kProbeRadius = 0.1f;
constexpr float kProbeLength = 1.0f;
// Racers run this many steps one way, then as many back, so the level stays the same however long it runs.
constexpr int kLegSteps = 150;
const glm::vec3 kEye{0.0f, 1.5f, 100.0f};
const glm::vec3 kFinish{0.0f, 0.0f, 100.0f};

// Which parts of a step's work to do; the full step does all of them.
enum class Work : int32_t { Everything = 0, QueriesOnly = 1, StepOnly = 2 };

struct LevelBox {
    glm::vec3 center;
    glm::vec3 size;
    float yaw;  // (degrees)
    int32_t layer;
};

struct Level {
    std::vector<LevelBox> statics;
    std::vector<LevelBox> pushables;
    std::vector<glm::vec3> racers;  // feet positions
};

Level MakeLevel(int racerCount) {
    Level level;
    level.statics.push_back({{0.0f, -0.5f, 50.0f}, {40.0f, 1.0f, 120.0f}, 0.0f, kGround});
    level.statics.push_back({{-20.5f, 1.0f, 50.0f}, {1.0f, 2.0f, 120.0f}, 0.0f, kObstacle});
    level.statics.push_back({{20.5f, 1.0f, 50.0f}, {1.0f, 2.0f, 120.0f}, 0.0f, kObstacle});
    level.statics.push_back({{0.0f, 1.0f, -10.5f}, {40.0f, 2.0f, 1.0f}, 0.0f, kObstacle});
    level.statics.push_back({{0.0f, 1.0f, 110.5f}, {40.0f, 2.0f, 1.0f}, 0.0f, kObstacle});
    for (int i = 0; i < 10; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (3.0f + 2.5f * static_cast<float>(i % 4));
        level.statics.push_back({{x, 1.0f, 8.0f + 8.0f * static_cast<float>(i)},
                                 {2.0f, 2.0f, 2.0f},
                                 i % 3 == 0 ? 30.0f : 0.0f,
                                 kObstacle});
    }
    level.pushables = {{{-2.0f, 0.7f, 5.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle},
                       {{1.0f, 0.7f, 30.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle},
                       {{5.0f, 0.7f, 60.0f}, {1.4f, 1.4f, 1.4f}, 0.0f, kObstacle}};
    // Rows of 20 across the track, leaving room around obstacles and pushables.
    const auto isFree = [&](const glm::vec3& p) {
        for (const auto* list : {&level.statics, &level.pushables}) {
            for (size_t i = (list == &level.statics ? 5 : 0); i < list->size(); ++i) {
                const glm::vec3 d = (*list)[i].center - p;
                if (std::abs(d.x) < 2.5f && std::abs(d.z) < 2.5f)
                    return false;
            }
        }
        return true;
    };
    for (int row = 0; static_cast<int>(level.racers.size()) < racerCount; ++row) {
        for (int column = 0; column < 20 && static_cast<int>(level.racers.size()) < racerCount; ++column) {
            const glm::vec3 p{-13.3f + 1.4f * static_cast<float>(column), 0.0f,
                              2.0f + 1.5f * static_cast<float>(row)};
            if (isFree(p))
                level.racers.push_back(p);
        }
    }
    return level;
}

// Where racer `i` heads in step `step`: mostly along the track, a little sideways, back and forth.
glm::vec3 Heading(size_t i, int64_t step) {
    const float side = 0.3f * std::sin(1.7f * static_cast<float>(i));
    const float along = (step / kLegSteps) % 2 == 0 ? 1.0f : -1.0f;
    return glm::normalize(glm::vec3(side, 0.0f, along));
}

std::vector<glm::vec3> Fan(int count) {
    std::vector<glm::vec3> directions;
    for (int i = 0; i < count; ++i) {
        const float angle =
            glm::radians(static_cast<float>(i) / static_cast<float>(count - 1) * 120.0f - 60.0f);
        directions.push_back({std::sin(angle), 0.0f, -std::cos(angle)});
    }
    return directions;
}

// --- Ours. ---

struct OurWorld {
    engine::Harness harness;
    engine::PhysicsWorld* world = nullptr;
    std::vector<engine::RigidBody*> racers;
    std::vector<glm::vec3> watcherFan = Fan(10);
    std::vector<glm::vec3> coneFan = Fan(120);
    int64_t step = 0;
    int64_t hits = 0;

    explicit OurWorld(const Level& level) {
        world = &harness.GetRuntime().AddSystem<engine::PhysicsWorld>();
        engine::GameObject& root = harness.GetScene().CreateObject("Level");
        const auto addBox = [&](const LevelBox& box, const char* name) -> engine::GameObject& {
            engine::GameObject& object = harness.GetScene().CreateObject(name, &root.GetTransform());
            object.GetTransform().SetPosition(box.center);
            object.GetTransform().SetEulerAngles({0.0f, box.yaw, 0.0f});
            object.SetLayer(box.layer);
            object.AddComponent<engine::BoxCollider>()->size = box.size;
            return object;
        };
        for (const LevelBox& box : level.statics)
            addBox(box, "Static");
        for (const LevelBox& box : level.pushables) {
            auto* body = addBox(box, "Pushable").AddComponent<engine::RigidBody>();
            body->mass = 2.0f;
            body->constraints = engine::RigidBodyConstraints::FreezeRotation;
        }
        for (const glm::vec3& feet : level.racers) {
            engine::GameObject& racer = harness.GetScene().CreateObject("Racer", &root.GetTransform());
            racer.GetTransform().SetPosition(feet);
            racer.SetLayer(kCharacter);
            auto* capsule = racer.AddComponent<engine::CapsuleCollider>();
            capsule->center = {0.0f, kRacerHeight * 0.5f, 0.0f};
            capsule->radius = kRacerRadius;
            capsule->height = kRacerHeight;
            auto* body = racer.AddComponent<engine::RigidBody>();
            body->constraints = engine::RigidBodyConstraints::FreezeRotation;
            racers.push_back(body);
        }
    }

    void Step(Work work = Work::Everything) {
        const bool isQuerying = work != Work::StepOnly;
        const bool isStepping = work != Work::QueriesOnly;
        const LayerMask probes = LayerMask::FromLayers({kObstacle});
        const LayerMask watcher = LayerMask::FromLayers({kCharacter, kObstacle});
        engine::RaycastHit hit;
        for (size_t i = 0; i < racers.size(); ++i) {
            engine::RigidBody& body = *racers[i];
            const glm::vec3 position = body.Position();
            const glm::vec3 heading = Heading(i, step);
            if (isStepping)
                body.MovePosition(position + heading * kStep);
            if (!isQuerying)
                continue;
            const glm::vec3 eye = position + glm::vec3(0.0f, 1.0f, 0.0f);
            hits += world->SphereCast(eye, kProbeRadius, heading, kProbeLength, probes, hit);
            hits += world->SphereCast(eye, kProbeRadius, engine::Flat(kFinish - position), kProbeLength,
                                      probes, hit);
        }
        if (isQuerying) {
            for (const glm::vec3& direction : watcherFan)
                hits += world->Raycast(kEye, direction, 100.0f, watcher, hit);
            for (const glm::vec3& direction : coneFan)
                hits += world->Raycast(kEye, direction, 50.0f, probes, hit);
        }
        if (!isStepping)
            return;
        world->Step(kStep);
        ++step;
    }
};

// --- Raw Bullet, as a careful user of it would write the same level. ---

btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> racers;
    btCapsuleShape racerShape{kRacerRadius, kRacerHeight - 2.0f * kRacerRadius};
    btSphereShape probe{kProbeRadius};
    std::vector<glm::vec3> watcherFan = Fan(10);
    std::vector<glm::vec3> coneFan = Fan(120);
    int64_t step = 0;
    int64_t hits = 0;

    // The probe starts inside its own racer's capsule; it must not see it.
    struct ProbeCallback : btCollisionWorld::ClosestConvexResultCallback {
        const btCollisionObject* self;
        ProbeCallback(const btVector3& from, const btVector3& to, const btCollisionObject* own)
            : ClosestConvexResultCallback(from, to), self(own) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
        }
    };

    btRigidBody& Add(const LevelBox& box, float mass, int group) {
        shapes.push_back(std::make_unique<btBoxShape>(ToBullet(box.size * 0.5f)));
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f)
            shapes.back()->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform =
            btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(box.yaw)), ToBullet(box.center));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get(), group, btBroadphaseProxy::AllFilter);
        return *bodies.back();
    }

    explicit RawWorld(const Level& level) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        for (const LevelBox& box : level.statics)
            Add(box, 0.0f, 1 << box.layer);
        for (const LevelBox& box : level.pushables)
            Add(box, 2.0f, 1 << box.layer).setAngularFactor(0.0f);
        for (const glm::vec3& feet : level.racers) {
            btVector3 inertia(0, 0, 0);
            racerShape.calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &racerShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(),
                                                     ToBullet(feet) + btVector3(0, kRacerHeight * 0.5f, 0));
            info.m_angularDamping = 0.05f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setAngularFactor(0.0f);
            world.addRigidBody(bodies.back().get(), 1 << kCharacter, btBroadphaseProxy::AllFilter);
            racers.push_back(bodies.back().get());
        }
    }

    ~RawWorld() {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }

    bool Probe(const btRigidBody& self, const btVector3& from, const glm::vec3& direction) {
        const btVector3 to = from + ToBullet(glm::normalize(direction) * kProbeLength);
        ProbeCallback callback(from, to, &self);
        callback.m_collisionFilterMask = 1 << kObstacle;
        world.convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), callback);
        return callback.hasHit();
    }

    bool Ray(const glm::vec3& direction, float length, int mask) {
        const btVector3 from = ToBullet(kEye);
        const btVector3 to = from + ToBullet(direction * length);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        callback.m_collisionFilterMask = mask;
        world.rayTest(from, to, callback);
        return callback.hasHit();
    }

    void Step(Work work = Work::Everything) {
        const bool isQuerying = work != Work::StepOnly;
        const bool isStepping = work != Work::QueriesOnly;
        const btVector3 feetToCentre(0.0f, kRacerHeight * 0.5f, 0.0f);
        for (size_t i = 0; i < racers.size(); ++i) {
            btRigidBody& body = *racers[i];
            btTransform& placed = body.getWorldTransform();
            const btVector3 feet = placed.getOrigin() - feetToCentre;
            const glm::vec3 position{feet.x(), feet.y(), feet.z()};
            const glm::vec3 heading = Heading(i, step);
            if (isStepping) {
                placed.setOrigin(placed.getOrigin() + ToBullet(heading * kStep));
                body.activate();
            }
            if (!isQuerying)
                continue;
            const btVector3 eye = feet + btVector3(0.0f, 1.0f, 0.0f);
            hits += Probe(body, eye, heading);
            hits += Probe(body, eye, engine::Flat(kFinish - position));
        }
        if (isQuerying) {
            for (const glm::vec3& direction : watcherFan) {
                hits += Ray(direction, 100.0f, (1 << kCharacter) | (1 << kObstacle));
            }
            for (const glm::vec3& direction : coneFan)
                hits += Ray(direction, 50.0f, 1 << kObstacle);
        }
        if (!isStepping)
            return;
        world.stepSimulation(kStep, 0, kStep);
        ++step;
    }
};

void Measure(benchmark::State& state, Work work) {
    const Level level = MakeLevel(static_cast<int>(state.range(0)));
    OurWorld ours(level);
    RawWorld raw(level);
    // Let everything settle on the ground first.
    for (int i = 0; i < 50; ++i) {
        ours.Step(Work::StepOnly);
        raw.Step(Work::StepOnly);
    }
    using Clock = std::chrono::steady_clock;
    double oursTotal = 0.0;
    double rawTotal = 0.0;
    bool isOursFirst = true;
    for (auto _ : state) {
        // Alternate who goes first, so neither always finds the caches warm.
        double oursTime = 0.0;
        double rawTime = 0.0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool isOurs = (turn == 0) == isOursFirst;
            const auto start = Clock::now();
            if (isOurs) {
                ours.Step(work);
            } else {
                raw.Step(work);
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            (isOurs ? oursTime : rawTime) = seconds;
        }
        isOursFirst = !isOursFirst;
        oursTotal += oursTime;
        rawTotal += rawTime;
        state.SetIterationTime(oursTime);
    }
    state.counters["racers"] = static_cast<double>(level.racers.size());
    state.counters["raw_us"] = rawTotal / static_cast<double>(state.iterations()) * 1e6;
    state.counters["ours_over_raw"] = oursTotal / rawTotal;
    if (work == Work::Everything) {
        // Both sides must have found the same things, or they did not do the same work.
        state.counters["hits_per_step"] = static_cast<double>(ours.hits) / static_cast<double>(ours.step);
        state.counters["raw_hits_per_step"] = static_cast<double>(raw.hits) / static_cast<double>(raw.step);
    }
}

// The whole step: what the watcher, the cone and every racer do in one physics step, and the world's step.
void PhysicsLevelStep(benchmark::State& state) {
    Measure(state, Work::Everything);
}
// Its parts: the casts alone, and the moves with the world's step alone.
void PhysicsLevelQueries(benchmark::State& state) {
    Measure(state, Work::QueriesOnly);
}
void PhysicsLevelWorldStep(benchmark::State& state) {
    Measure(state, Work::StepOnly);
}

BENCHMARK(PhysicsLevelStep)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsLevelQueries)->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsLevelWorldStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
