// Every misuse of the pools gives one log line (error level unless noted) and a neutral result.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "pool_fixture.h"

namespace CoreExtensions::testing {
namespace {

// Declared early because the two types need each other: the case's function takes a PoolMisuse,
// and PoolMisuse takes MisuseCase as its parameter type.
class PoolMisuse;

// One row of the table: act performs the misuse, and the test compares the captured log and the
// returned bool with lines and result. Cases that check more than one thing fold it all into that
// bool.
struct MisuseCase {
    // Also becomes the suffix of the test's name, so it must be unique and use only letters,
    // digits and underscores.
    std::string name;
    // Returns the call's result: true for an object or for true.
    std::function<bool(PoolMisuse& test, PoolingManager& manager)> act;
    // The complete log in order; an empty list means the misuse must pass silently.
    std::vector<engine::LogLine> lines;
    bool result = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MisuseCase& c, std::ostream* out) {
    *out << c.name;
}

engine::LogLine Error(std::string text) {
    return {engine::LogLevel::Error, std::move(text)};
}
engine::LogLine Info(std::string text) {
    return {engine::LogLevel::Info, std::move(text)};
}

const std::string kNoTemplate = "You want to create an object pool for an object that is null!!";
const std::string kUnusable = "This pool can not be used, it's not initialized properly!";

// The case lambdas are not members of the fixture, so these public methods pass on what they need
// from it.
class PoolMisuse : public PoolTest, public ::testing::WithParamInterface<MisuseCase> {
public:
    engine::GameObject* Coin() { return coin; }
    std::unique_ptr<ObjectPool> Pool(int32_t minSize, int32_t maxSize) { return MakePool(minSize, maxSize); }
    engine::Harness& Harness() { return harness; }
};

// Construction without a template already logs kNoTemplate, so every case that calls this expects
// that line first.
std::unique_ptr<ObjectPool> Unusable() {
    return std::make_unique<ObjectPool>("none", nullptr, 1, 1, false, ObjectPool::kNeverRelease, nullptr);
}

TEST_P(PoolMisuse, LogsItsLineAndAnswersNeutrally) {
    PoolingManager& manager = *PoolingManager::Instance();
    engine::LogCapture log;
    const bool result = GetParam().act(*this, manager);
    // Compares the whole log, so an extra line, another order or another level fails as well.
    EXPECT_EQ(log.Lines(), GetParam().lines);
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, PoolMisuse,
    ::testing::Values(
        MisuseCase{"pool_without_template",
                   [](PoolMisuse&, PoolingManager&) { return Unusable()->IsInitialized(); },
                   {Error(kNoTemplate)}},
        MisuseCase{"get_from_unusable_pool",
                   [](PoolMisuse&, PoolingManager&) { return Unusable()->GetObject() != nullptr; },
                   {Error(kNoTemplate), Error(kUnusable)}},
        MisuseCase{"put_back_into_unusable_pool",
                   [](PoolMisuse& test, PoolingManager&) {
                       // The object comes from a working pool and is in use, so the refusal can
                       // only be due to the unusable pool. The expected lines also show that this
                       // is reported before the question of where the object belongs.
                       auto pool = test.Pool(1, 1);
                       const auto obj = pool->GetObject();
                       return Unusable()->TryPoolObject(obj);
                   },
                   {Error(kNoTemplate), Error(kUnusable)}},
        MisuseCase{"put_back_nothing",
                   [](PoolMisuse& test, PoolingManager&) { return test.Pool(1, 1)->TryPoolObject(nullptr); },
                   {Error("The object you want to pool is null!!")}},
        MisuseCase{"put_back_into_another_pool",
                   [](PoolMisuse& test, PoolingManager& manager) {
                       auto mine = test.Pool(1, 1);
                       // Both pools are made from the same template, so sharing a template must
                       // not be enough for an object to belong.
                       ObjectPool* other = manager.CreatePool(test.Coin(), 1, 1, false);
                       const auto obj = mine->GetObject();
                       const bool taken = other->TryPoolObject(obj);
                       // Neither pool changed.
                       const bool unchanged =
                           mine->InUseObjects().size() == 1 && mine->AvailableObjects().empty() &&
                           other->AvailableObjects().size() == 1 && other->InUseObjects().empty() &&
                           obj->GetGameObject()->ActiveSelf();
                       // False only if the object was refused and both pools kept their contents,
                       // which matches the default result.
                       return taken || !unchanged;
                   },
                   {Error("You want to put an object back in this pool, but it doesn't belong here!!")}},
        MisuseCase{"put_back_a_destroyed_object",
                   [](PoolMisuse& test, PoolingManager&) {
                       auto pool = test.Pool(1, 1);
                       const auto obj = pool->GetObject();
                       // The game object is gone at once, while obj still keeps its record alive.
                       // The pool has to notice this and must not list the record as available.
                       test.Harness().GetScene().DestroyImmediate(obj->GetGameObject());
                       return pool->TryPoolObject(obj) || !pool->AvailableObjects().empty();
                   },
                   {Error("The object you want to pool has been destroyed!!")}},
        MisuseCase{
            "initialize_twice",
            [](PoolMisuse&, PoolingManager&) {
                PoolableObject record(nullptr);
                record.Init("first");
                // The second call is refused and the first id stays. The check below is phrased
                // positively, so this case expects true.
                record.Init("second");
                return record.PoolId() == "first" && record.IsInitialized();
            },
            {Error("You are attempting to initialize a poolable object, but it's already initialized!!")},
            true},
        MisuseCase{"release_into_an_unregistered_pool",
                   [](PoolMisuse&, PoolingManager& manager) {
                       auto record = std::make_shared<PoolableObject>(nullptr);
                       // No pool is registered under this id. Releasing to an unknown id is
                       // reported at Info level, not as an error.
                       record->Init("12345");
                       return manager.ReleaseObject(record);
                   },
                   {Info("KeyNotFound: 12345")}},
        MisuseCase{"release_nothing",
                   [](PoolMisuse&, PoolingManager& manager) { return manager.ReleaseObject(nullptr); },
                   {}},
        MisuseCase{"get_by_no_template",
                   [](PoolMisuse&, PoolingManager& manager) {
                       // A null template must not leave a pool registered either. The count check
                       // relies on the manager holding no pools when the case starts.
                       return manager.GetObject(nullptr, glm::vec3{0.0f}, glm::quat{1, 0, 0, 0}) != nullptr ||
                              manager.PoolCount() != 0;
                   },
                   {}},
        MisuseCase{"get_by_unknown_key",
                   [](PoolMisuse&, PoolingManager& manager) {
                       // Both overloads answer an unknown key with null and no log line, unlike a
                       // release with an unknown id.
                       return manager.GetObject("404") != nullptr ||
                              manager.GetObject("404", glm::vec3{0.0f}, glm::quat{1, 0, 0, 0}, nullptr) !=
                                  nullptr;
                   },
                   {}},
        MisuseCase{"create_pool_without_template",
                   [](PoolMisuse&, PoolingManager& manager) {
                       // A pool that could not be set up must be neither returned nor counted.
                       return manager.CreatePool(nullptr, 1, 1, false) != nullptr || manager.PoolCount() != 0;
                   },
                   {Error(kNoTemplate)}},
        MisuseCase{"get_from_a_pool_of_at_most_zero",
                   [](PoolMisuse& test, PoolingManager&) {
                       // With a maximum of 0 the pool can neither grow nor take back an object in
                       // use, so it has nothing to give.
                       auto pool = test.Pool(0, 0);
                       return pool->GetObject() != nullptr || pool->CurrentSize() != 0;
                   },
                   {Error("This pool can not hand out an object, its maximum size is 0!")}},
        MisuseCase{
            "negative_minimum",
            [](PoolMisuse& test, PoolingManager&) {
                // The negative minimum counts as an empty start, and the maximum of 1 still
                // applies: the first take grows the pool from 0 to 1, and the second finds it full
                // and gets the same object again. With a single entry, the first in use is also
                // the last.
                auto pool = test.Pool(-3, 1);
                const bool started = pool->CurrentSize() == 0 && pool->AvailableObjects().empty();
                const bool grows = pool->GetObject() != nullptr && pool->CurrentSize() == 1;
                const bool capped =
                    pool->GetObject() == pool->InUseObjects().back() && pool->CurrentSize() == 1;
                return started && grows && capped;
            },
            {Error("You want to create an object pool with a negative minimum size!! It starts empty.")},
            true},
        MisuseCase{"release_after_a_delay_that_is_not_a_number",
                   [](PoolMisuse& test, PoolingManager& manager) {
                       auto pool = test.Pool(1, 1);
                       // NaN compares false with every number, so no due time could be tested
                       // against it. The request must be refused and the queue stay empty.
                       manager.QueueObjectRelease(pool->GetObject(), std::numeric_limits<float>::quiet_NaN());
                       return !manager.ReleaseQueue().empty();
                   },
                   {Error("You want to release a pooled object after a delay that is not a number!!")}}),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace CoreExtensions::testing
