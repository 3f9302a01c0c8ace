// Tuning ranges: interpolation with the fraction clamped, random draws through the global generator in a
// fixed order, clamping, the two range tests, and ranges set from scene files.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core_extensions/ranges/float_range.h"
#include "core_extensions/ranges/int_range.h"
#include "core_extensions/ranges/vector2_range.h"
#include "core_extensions/ranges/vector3_range.h"
#include "engine/testing/harness.h"
#include "engine/core/random.h"

namespace CoreExtensions {
namespace {

// These tests check integer, float and vector ranges against answers worked out by hand or drawn
// directly from the engine's generator. That generator is shared global state, so a test that
// compares draws seeds it, records the expected values, seeds it again with this number and then
// asks the range. Fixed tables cover interpolation, clamping and the bound tests, with vector
// ranges checked axis by axis. The last tests put ranges inside a component and follow their
// values through scene loading and cloning.
constexpr uint64_t kSeed = 20240611;

TEST(IntRangeTest, GetDrawsFromMinUpToButExcludingMax) {
    engine::Random::Seed(kSeed);
    const IntRange range(2, 5);
    std::set<int32_t> seen;
    // A thousand draws over three possible values make it practically certain that each turns up,
    // so the set below can be compared as a whole.
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = range.Get();
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 5);
        seen.insert(value);
    }
    // 5 is missing because the integer draw leaves out its upper bound.
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3, 4}));
}

TEST(IntRangeTest, GetWithEqualBoundsGivesMin) {
    engine::Random::Seed(kSeed);
    // With an excluded upper bound, 4 to 4 holds no value at all, and the rule for this case is to
    // return min.
    EXPECT_EQ(IntRange(4, 4).Get(), 4);
}

TEST(IntRangeTest, GetIsTheGlobalIntegerDraw) {
    engine::Random::Seed(kSeed);
    std::vector<int32_t> expected;
    for (int i = 0; i < 20; ++i)
        expected.push_back(engine::Random::Range(-3, 9));
    // Seeding again replays the sequence, so each Get must make the same draw with the same bounds
    // as the direct call did. An extra draw inside Get would put the two out of step.
    engine::Random::Seed(kSeed);
    const IntRange range(-3, 9);
    for (int32_t value : expected)
        EXPECT_EQ(range.Get(), value);
}

// One row of the interpolation table: the bounds, the fraction passed to Get, and the integer
// expected back.
struct IntAt {
    int32_t min;
    int32_t max;
    float time;
    int32_t expected;
};

class IntRangeAtTest : public ::testing::TestWithParam<IntAt> {};

// The value is min + (max - min) * fraction in float, with the fraction held to 0 to 1 first and
// the result cast to an integer.
TEST_P(IntRangeAtTest, InterpolatesInFloatAndTruncatesTowardZero) {
    const IntAt& c = GetParam();
    EXPECT_EQ(IntRange(c.min, c.max).Get(c.time), c.expected);
}

// In the last row max is below min: 0 + (-10 * 0.25) is -2.5, which truncates to -2. Interpolation
// does not sort the bounds.
INSTANTIATE_TEST_SUITE_P(Table, IntRangeAtTest,
                         ::testing::Values(IntAt{2, 5, 0.5f, 3},     // 3.5 truncated
                                           IntAt{2, 5, 2.0f, 5},     // fraction clamped to 1
                                           IntAt{2, 5, -1.0f, 2},    // fraction clamped to 0
                                           IntAt{2, 5, 0.99f, 4},    // 4.97, not rounded up
                                           IntAt{-5, 0, 0.5f, -2},   // -2.5 toward zero, not down to -3
                                           IntAt{0, -10, 0.25f, -2}  // bounds in either order
                                           ));

TEST(FloatRangeTest, GetAtAFractionClampsTheFraction) {
    const FloatRange range(1.0f, 3.0f);
    EXPECT_EQ(range.Get(-1.0f), 1.0f);
    EXPECT_EQ(range.Get(0.0f), 1.0f);
    // 1 + 2 * 0.25 is 1.5. The values in this test are exact in binary, so plain equality works.
    EXPECT_EQ(range.Get(0.25f), 1.5f);
    EXPECT_EQ(range.Get(1.0f), 3.0f);
    EXPECT_EQ(range.Get(7.0f), 3.0f);
}

// Unlike the integer draw, the float draw may return its upper bound, which is why the check on
// 3.0 below is "less or equal".
TEST(FloatRangeTest, GetIsTheGlobalFloatDrawWithBothBoundsInside) {
    engine::Random::Seed(kSeed);
    std::vector<float> expected;
    for (int i = 0; i < 200; ++i)
        expected.push_back(engine::Random::Range(1.0f, 3.0f));
    engine::Random::Seed(kSeed);
    const FloatRange range(1.0f, 3.0f);
    for (float value : expected) {
        const float drawn = range.Get();
        EXPECT_EQ(drawn, value);
        EXPECT_GE(drawn, 1.0f);
        EXPECT_LE(drawn, 3.0f);
    }
}

// The exclusive test rejects both bounds and the inclusive test accepts both, so the two differ
// just at 1.0 and 3.0.
TEST(FloatRangeTest, RangeTestsAtTheBounds) {
    const FloatRange range(1.0f, 3.0f);
    EXPECT_FALSE(range.IsInRangeExclusive(3.0f));
    EXPECT_TRUE(range.IsInRangeInclusive(3.0f));
    EXPECT_FALSE(range.IsInRangeExclusive(1.0f));
    EXPECT_TRUE(range.IsInRangeInclusive(1.0f));
    EXPECT_TRUE(range.IsInRangeExclusive(2.0f));
    EXPECT_FALSE(range.IsInRangeInclusive(0.999f));
    EXPECT_FALSE(range.IsInRangeInclusive(3.001f));
}

// One row of the clamp table. Some rows have min above max, to pin down which bound is checked
// first.
struct ClampCase {
    float min;
    float max;
    float val;
    float expected;
};

class FloatClampTest : public ::testing::TestWithParam<ClampCase> {};

// Clamp returns the result and ClampInPlace writes it through its reference argument. Running both
// on the same row keeps them from drifting apart.
TEST_P(FloatClampTest, ClampAndClampInPlaceAgree) {
    const ClampCase& c = GetParam();
    const FloatRange range(c.min, c.max);
    EXPECT_EQ(range.Clamp(c.val), c.expected);
    float inPlace = c.val;
    range.ClampInPlace(inPlace);
    EXPECT_EQ(inPlace, c.expected);
}

// In the reversed rows, 2 is below the min of 3 and gives 3 at once, though that is above max. 5
// is not below 3 but is above the max of 1, so it gives 1.
INSTANTIATE_TEST_SUITE_P(Table, FloatClampTest,
                         ::testing::Values(ClampCase{1, 3, 0, 1}, ClampCase{1, 3, 4, 3},
                                           ClampCase{1, 3, 2, 2}, ClampCase{1, 3, 3, 3},
                                           // min above max: below min gives min before max is looked at
                                           ClampCase{3, 1, 2, 3}, ClampCase{3, 1, 5, 1}));

TEST(IntRangeTest, ClampAndRangeTestsOnIntegers) {
    const IntRange range(2, 5);
    EXPECT_EQ(range.Clamp(1), 2);
    EXPECT_EQ(range.Clamp(6), 5);
    EXPECT_EQ(range.Clamp(4), 4);
    int32_t value = -8;
    range.ClampInPlace(value);
    EXPECT_EQ(value, 2);
    // The integer bound tests treat 5 as a bound like the float ones do, so the inclusive test
    // accepts a value that Get on this range does not draw.
    EXPECT_FALSE(range.IsInRangeExclusive(5));
    EXPECT_TRUE(range.IsInRangeInclusive(5));
    EXPECT_TRUE(range.IsInRangeExclusive(3));
    EXPECT_FALSE(range.IsInRangeInclusive(1));
}

TEST(Vector2RangeTest, DrawsXThenY) {
    // The first vector holds both minimums and the second both maximums, so x runs from 0 to 1 and
    // y from 10 to 20. The spans do not overlap, so swapped axes would show.
    const Vector2Range range({0.0f, 10.0f}, {1.0f, 20.0f});
    engine::Random::Seed(kSeed);
    const float x = engine::Random::Range(0.0f, 1.0f);
    const float y = engine::Random::Range(10.0f, 20.0f);
    // One more draw marks where the generator stands after two. If Get drew more or fewer times,
    // the same draw after it would differ.
    const float after = engine::Random::Value();
    engine::Random::Seed(kSeed);
    EXPECT_EQ(range.Get(), glm::vec2(x, y));
    EXPECT_EQ(engine::Random::Value(), after);  // exactly two draws
}

TEST(Vector3RangeTest, DrawsXThenYThenZ) {
    // The three axes have separate spans, so drawing them in another order would change the result
    // for the same seed.
    const Vector3Range range({0.0f, 10.0f, -5.0f}, {1.0f, 20.0f, -4.0f});
    engine::Random::Seed(kSeed);
    const float x = engine::Random::Range(0.0f, 1.0f);
    const float y = engine::Random::Range(10.0f, 20.0f);
    const float z = engine::Random::Range(-5.0f, -4.0f);
    const float after = engine::Random::Value();
    engine::Random::Seed(kSeed);
    EXPECT_EQ(range.Get(), glm::vec3(x, y, z));
    EXPECT_EQ(engine::Random::Value(), after);  // exactly three draws
}

TEST(Vector2RangeTest, ComponentWiseInterpolationClampAndTests) {
    const Vector2Range range({1.0f, 10.0f}, {3.0f, 20.0f});
    // Both axes use the same fraction: 1 + 2 * 0.5 is 2 and 10 + 10 * 0.5 is 15.
    EXPECT_EQ(range.Get(0.5f), glm::vec2(2.0f, 15.0f));
    EXPECT_EQ(range.Get(-2.0f), glm::vec2(1.0f, 10.0f));
    EXPECT_EQ(range.Get(2.0f), glm::vec2(3.0f, 20.0f));
    // Axes are clamped independently: x rises from 0 to 1 while y falls from 30 to 20.
    EXPECT_EQ(range.Clamp({0.0f, 30.0f}), glm::vec2(1.0f, 20.0f));
    glm::vec2 value{5.0f, 12.0f};
    range.ClampInPlace(value);
    EXPECT_EQ(value, glm::vec2(3.0f, 12.0f));

    EXPECT_TRUE(range.IsInRangeExclusive({2.0f, 15.0f}));
    EXPECT_FALSE(range.IsInRangeExclusive({2.0f, 20.0f}));  // y on its bound
    EXPECT_TRUE(range.IsInRangeInclusive({2.0f, 20.0f}));
    EXPECT_FALSE(range.IsInRangeInclusive({2.0f, 21.0f}));  // x inside is not enough
    EXPECT_FALSE(range.IsInRangeInclusive({0.0f, 15.0f}));
}

TEST(Vector3RangeTest, ComponentWiseInterpolationClampAndTests) {
    const Vector3Range range({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 8.0f});
    // A quarter of the way along spans of 2, 4 and 8 gives 0.5, 1 and 2.
    EXPECT_EQ(range.Get(0.25f), glm::vec3(0.5f, 1.0f, 2.0f));
    EXPECT_EQ(range.Get(9.0f), glm::vec3(2.0f, 4.0f, 8.0f));
    // One call covers all three outcomes: x is raised to 0, y lowered to 4, and z left at 3.
    EXPECT_EQ(range.Clamp({-1.0f, 5.0f, 3.0f}), glm::vec3(0.0f, 4.0f, 3.0f));
    glm::vec3 value{1.0f, 1.0f, 9.0f};
    range.ClampInPlace(value);
    EXPECT_EQ(value, glm::vec3(1.0f, 1.0f, 8.0f));

    EXPECT_TRUE(range.IsInRangeExclusive({1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(range.IsInRangeExclusive({1.0f, 1.0f, 8.0f}));  // z on its bound
    EXPECT_TRUE(range.IsInRangeInclusive({1.0f, 1.0f, 8.0f}));
    EXPECT_FALSE(range.IsInRangeInclusive({1.0f, 1.0f, 8.5f}));
}

// Bounds that differ on every axis, far enough apart that clamping by another axis's bounds, or by the
// other bound of the same axis, always gives a different answer.
const glm::vec3 kMin3{1.0f, -20.0f, 300.0f};
const glm::vec3 kMax3{2.0f, -10.0f, 400.0f};

// A named clamp case in 3D. The 2D check reuses it by dropping z, so x and y must be right on
// their own.
struct AxisClampCase {
    const char* name;
    glm::vec3 val;
    glm::vec3 expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const AxisClampCase& c, std::ostream* out) {
    *out << c.name;
}

class PerAxisClamp : public ::testing::TestWithParam<AxisClampCase> {};

TEST_P(PerAxisClamp, EachAxisIsClampedByItsOwnBounds) {
    const AxisClampCase& c = GetParam();
    const Vector3Range range3(kMin3, kMax3);
    EXPECT_EQ(range3.Clamp(c.val), c.expected);
    glm::vec3 inPlace3 = c.val;
    range3.ClampInPlace(inPlace3);
    EXPECT_EQ(inPlace3, c.expected);

    // The same case on the first two axes of a 2D range.
    const Vector2Range range2{glm::vec2(kMin3), glm::vec2(kMax3)};
    const glm::vec2 expected2(c.expected);
    EXPECT_EQ(range2.Clamp(glm::vec2(c.val)), expected2);
    glm::vec2 inPlace2(c.val);
    range2.ClampInPlace(inPlace2);
    EXPECT_EQ(inPlace2, expected2);
}

// The mixed rows catch axes wired to each other's bounds. For example, (3, -25, 450) must become
// (2, -20, 400), with x and z taking their max and y its min. The lambda turns the row name into
// the test name, so names must be unique and made of characters that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Table, PerAxisClamp,
    ::testing::Values(AxisClampCase{"AllInside", {1.5f, -15.0f, 350.0f}, {1.5f, -15.0f, 350.0f}},
                      AxisClampCase{"AllBelow", {0.0f, -30.0f, 0.0f}, {1.0f, -20.0f, 300.0f}},
                      AxisClampCase{"AllAbove", {5.0f, 0.0f, 500.0f}, {2.0f, -10.0f, 400.0f}},
                      AxisClampCase{"OnlyXBelow", {0.0f, -15.0f, 350.0f}, {1.0f, -15.0f, 350.0f}},
                      AxisClampCase{"OnlyYAbove", {1.5f, 0.0f, 350.0f}, {1.5f, -10.0f, 350.0f}},
                      AxisClampCase{"OnlyZBelow", {1.5f, -15.0f, 1.5f}, {1.5f, -15.0f, 300.0f}},
                      AxisClampCase{"XAboveYBelowZAbove", {3.0f, -25.0f, 450.0f}, {2.0f, -20.0f, 400.0f}},
                      AxisClampCase{"XBelowYAboveZBelow", {-1.0f, -5.0f, 250.0f}, {1.0f, -10.0f, 300.0f}},
                      AxisClampCase{"OnTheBounds", {1.0f, -10.0f, 300.0f}, {1.0f, -10.0f, 300.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A named point with the expected answer of both bound tests in 3D. A point on a bound, with its
// other axes inside, is where the two answers differ.
struct AxisTestCase {
    const char* name;
    glm::vec3 val;
    bool isInsideExclusive;
    bool isInsideInclusive;
};

// Same purpose as the overload for clamp cases; it is needed again because this is a separate
// type.
void PrintTo(const AxisTestCase& c, std::ostream* out) {
    *out << c.name;
}

class PerAxisRangeTest : public ::testing::TestWithParam<AxisTestCase> {};

// A point is in range when all of its axes are, so one axis outside, or on its bound for the
// exclusive test, is enough to fail it.
TEST_P(PerAxisRangeTest, EveryAxisMustBeInsideItsOwnBounds) {
    const AxisTestCase& c = GetParam();
    const Vector3Range range3(kMin3, kMax3);
    EXPECT_EQ(range3.IsInRangeExclusive(c.val), c.isInsideExclusive);
    EXPECT_EQ(range3.IsInRangeInclusive(c.val), c.isInsideInclusive);
    const Vector2Range range2{glm::vec2(kMin3), glm::vec2(kMax3)};
    // Only z can make a 3D case fail where its first two axes pass.
    const bool isZInsideExclusive = c.val.z > kMin3.z && c.val.z < kMax3.z;
    const bool isZInsideInclusive = c.val.z >= kMin3.z && c.val.z <= kMax3.z;
    // The expected answer is for three axes, so it holds for the first two only when z passes.
    // "ZOutside" skips both 2D checks, and "ZOnItsUpperBound" skips this one but runs the
    // inclusive one, as z = 400 is on its bound.
    if (isZInsideExclusive) {
        EXPECT_EQ(range2.IsInRangeExclusive(glm::vec2(c.val)), c.isInsideExclusive);
    }
    if (isZInsideInclusive) {
        EXPECT_EQ(range2.IsInRangeInclusive(glm::vec2(c.val)), c.isInsideInclusive);
    }
}

// The last row would pass if each axis were compared with the x bounds of 1 to 2, so it fails any
// range that reads the wrong axis.
INSTANTIATE_TEST_SUITE_P(
    Table, PerAxisRangeTest,
    ::testing::Values(AxisTestCase{"AllInside", {1.5f, -15.0f, 350.0f}, true, true},
                      AxisTestCase{"XOutside", {0.5f, -15.0f, 350.0f}, false, false},
                      AxisTestCase{"YOutside", {1.5f, -5.0f, 350.0f}, false, false},
                      AxisTestCase{"ZOutside", {1.5f, -15.0f, 450.0f}, false, false},
                      AxisTestCase{"XOnItsUpperBound", {2.0f, -15.0f, 350.0f}, false, true},
                      AxisTestCase{"YOnItsLowerBound", {1.5f, -20.0f, 350.0f}, false, true},
                      AxisTestCase{"ZOnItsUpperBound", {1.5f, -15.0f, 400.0f}, false, true},
                      // Inside the x bounds on every axis, inside no axis's own bounds but x's.
                      AxisTestCase{"XBoundsOnEveryAxis", {1.5f, 1.5f, 1.5f}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls go through a reference to the base template, so code that knows just the value type gets
// the same results as code holding a FloatRange.
TEST(BaseRangeTest, OperationsDispatchThroughTheBase) {
    const FloatRange floats(1.0f, 3.0f);
    const BaseRange<float>& base = floats;
    EXPECT_EQ(base.Get(0.5f), 2.0f);
    EXPECT_EQ(base.Clamp(9.0f), 3.0f);
    float value = -1.0f;
    base.ClampInPlace(value);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(base.IsInRangeInclusive(3.0f));
    EXPECT_FALSE(base.IsInRangeExclusive(3.0f));
}

// A component that exposes ranges for tuning, the way the game's components do.
class Tuned : public engine::Component {
    // Scene files refer to the component by this string in their "type" entry.
    ENGINE_COMPONENT("Tuned")
public:
    // Run speed (m/s).
    FloatRange speed{1.0f, 2.0f};
    // Defaults that differ from zero let the scene tests tell an untouched field from one that was
    // reset.
    IntRange count{0, 1};
    Vector2Range size;
    Vector3Range offset;
    // A list whose length comes from the scene file. Entries are new ranges, so they have no tuned
    // defaults to fall back on.
    std::vector<FloatRange> stages;
    // The names given here are the keys a scene file uses, so renaming one breaks the files that
    // set it. A field not visited here could not be set from a scene.
    void Reflect(engine::FieldVisitor& visitor) override {
        visitor.Field("speed", speed);
        visitor.Field("count", count);
        visitor.Field("size", size);
        visitor.Field("offset", offset);
        visitor.Field("stages", stages);
    }
};

class RangeSceneTest : public ::testing::Test {
protected:
    engine::Harness harness;
    // The type must be registered before a scene that names it is loaded, so it is done here,
    // ahead of each test's own LoadSceneText.
    void SetUp() override { harness.Components().Register<Tuned>(); }
};

TEST_F(RangeSceneTest, SceneFileSetsRangeFields) {
    ASSERT_TRUE(harness.LoadSceneText(R"({"objects": [{"name": "Racer", "components": [{"type": "Tuned",
        "speed": {"min": 4.5, "max": 6}, "count": {"min": 2, "max": 5},
        "size": {"min": [1, 2], "max": [3, 4]}, "offset": {"min": [0, 1, 2], "max": [3, 4, 5]},
        "stages": [{"min": 1, "max": 2}, {"max": 9}]}]}]})"));
    Tuned* tuned = harness.Find<Tuned>("Racer");
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->speed.min, 4.5f);
    EXPECT_EQ(tuned->speed.max, 6.0f);
    // Halfway from 4.5 to 6 is 5.25, which shows that the loaded bounds are the ones Get works
    // with.
    EXPECT_EQ(tuned->speed.Get(0.5f), 5.25f);
    EXPECT_EQ(tuned->count.min, 2);
    EXPECT_EQ(tuned->count.max, 5);
    EXPECT_EQ(tuned->size.min, glm::vec2(1, 2));
    EXPECT_EQ(tuned->size.max, glm::vec2(3, 4));
    EXPECT_EQ(tuned->offset.min, glm::vec3(0, 1, 2));
    EXPECT_EQ(tuned->offset.max, glm::vec3(3, 4, 5));
    ASSERT_EQ(tuned->stages.size(), 2u);
    EXPECT_EQ(tuned->stages[0].max, 2.0f);
    // The second stage gives only "max" in the file, so its min stays at the 0 of a default
    // FloatRange.
    EXPECT_EQ(tuned->stages[1].min, 0.0f);
    EXPECT_EQ(tuned->stages[1].max, 9.0f);
}

// The rule also applies inside a range: the file sets just the max of speed, so min keeps the
// component's 1.0, while count is absent and keeps both bounds.
TEST_F(RangeSceneTest, AFieldLeftOutOfTheFileKeepsItsDefault) {
    ASSERT_TRUE(harness.LoadSceneText(
        R"({"objects": [{"name": "Racer", "components": [{"type": "Tuned", "speed": {"max": 8}}]}]})"));
    Tuned* tuned = harness.Find<Tuned>("Racer");
    ASSERT_NE(tuned, nullptr);
    EXPECT_EQ(tuned->speed.min, 1.0f);
    EXPECT_EQ(tuned->speed.max, 8.0f);
    EXPECT_EQ(tuned->count.max, 1);
}

TEST_F(RangeSceneTest, CloningCopiesLiveRangeValues) {
    engine::GameObject& source = harness.GetScene().CreateObject("Source");
    Tuned* tuned = source.AddComponent<Tuned>();
    // The values are changed on the running component, away from the 1 and 2 it was built with, so
    // a clone made from class defaults would fail the checks below.
    tuned->speed = FloatRange(7.0f, 9.0f);
    // Just one bound of this range is changed, and the clone must carry that change as well.
    tuned->offset.max = {1.0f, 2.0f, 3.0f};
    engine::GameObject* copy = harness.GetRuntime().Clone(source);
    ASSERT_NE(copy, nullptr);
    Tuned* copied = copy->GetComponent<Tuned>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->speed.min, 7.0f);
    EXPECT_EQ(copied->speed.max, 9.0f);
    EXPECT_EQ(copied->offset.max, glm::vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace CoreExtensions
