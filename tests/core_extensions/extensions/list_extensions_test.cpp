// List helpers: shuffling with one draw per step and every order equally likely, random picks with a
// neutral default, absent versus empty lists, and joining element texts.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core_extensions/extensions/list_extensions.h"
#include "engine/testing/harness.h"
#include "engine/core/random.h"

namespace CoreExtensions {
namespace {

// Seeding again with the same value repeats the same draws, which is how these tests compare a
// helper's use of the generator with a sequence they draw themselves.
constexpr uint64_t kSeed = 777;

// The first raw draw of a freshly seeded generator: whatever drew before it shows up as a mismatch.
uint32_t FirstDrawAfterSeed() {
    engine::Random::Seed(kSeed);
    return engine::Random::Next();
}

TEST(ShuffleTest, ListsOfFewerThanTwoElementsDrawNothingAndStayAsTheyAre) {
    const uint32_t fresh = FirstDrawAfterSeed();

    engine::Random::Seed(kSeed);
    std::vector<int> empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    // The next draw equals the first one after seeding, so the shuffle took nothing from the
    // generator.
    EXPECT_EQ(engine::Random::Next(), fresh);

    engine::Random::Seed(kSeed);
    std::vector<int> one{42};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(engine::Random::Next(), fresh);
}

TEST(ShuffleTest, DrawsOnceForEachPositionButTheLastFromThatPositionToTheEnd) {
    // The replay of a race depends on this exact draw sequence: j from [0, 4), then [1, 4), then [2, 4).
    engine::Random::Seed(kSeed);
    std::vector<char> expected{'a', 'b', 'c', 'd'};
    // Replays the shuffle by hand. Four elements need three draws; the last position could only be
    // swapped with itself.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t j = engine::Random::Range(i, 4);
        std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(j)]);
    }
    const uint32_t next = engine::Random::Next();

    engine::Random::Seed(kSeed);
    std::vector<char> shuffled{'a', 'b', 'c', 'd'};
    ListExtensions::Shuffle(shuffled);
    EXPECT_EQ(shuffled, expected);
    // The draw that follows must match too, which fails if the shuffle draws more or less than
    // three times even when the order comes out right.
    EXPECT_EQ(engine::Random::Next(), next);
}

TEST(ShuffleTest, EveryOrderOfThreeElementsIsAboutEquallyLikely) {
    // Seeded once, outside the loop: seeding in each run would give the same order 60000 times.
    engine::Random::Seed(kSeed);
    constexpr int kRuns = 60000;
    std::map<std::string, int> orders;
    for (int run = 0; run < kRuns; ++run) {
        // Each run starts again from "abc", so what is counted is the result of a single shuffle.
        std::string list = "abc";
        ListExtensions::Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        // 10000 expected, standard deviation about 91. Drawing j from the whole list instead of [i, c)
        // gives 8889 or 11111, far outside.
        EXPECT_GT(count, 9600) << order;
        // The bounds are more than four standard deviations wide. Three draws from the whole list
        // would give 27 equally likely sequences, which cannot be shared evenly among 6 orders:
        // each would get 4/27 or 5/27 of the runs.
        EXPECT_LT(count, 10400) << order;
    }
}

TEST(ShuffleTest, WorksOnOtherIndexableLists) {
    engine::Random::Seed(kSeed);
    std::array<int, 5> fixed{1, 2, 3, 4, 5};
    std::deque<int> queue{1, 2, 3, 4, 5};
    ListExtensions::Shuffle(fixed);
    // The same seed again, so both containers get the same draws and must end in the same order.
    engine::Random::Seed(kSeed);
    ListExtensions::Shuffle(queue);
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), queue.begin(), queue.end()));
    std::array<int, 5> sorted = fixed;
    // Sorting brings back 1 to 5, so no element was lost or doubled by the swaps.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(GetRandomTest, AbsentOrEmptyListGivesTheDefaultWithoutDrawing) {
    const uint32_t fresh = FirstDrawAfterSeed();
    engine::Random::Seed(kSeed);
    // A typed null pointer, because a bare nullptr would not tell the template the element type
    // whose default is to be returned.
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty;
    const std::vector<std::string> noTexts;
    EXPECT_EQ(ListExtensions::GetRandom(absent), 0);
    EXPECT_EQ(ListExtensions::GetRandom(empty), 0);
    EXPECT_EQ(ListExtensions::GetRandom(&empty), 0);
    EXPECT_EQ(ListExtensions::GetRandom(noTexts), "");
    // None of the four picks above may have used up a draw.
    EXPECT_EQ(engine::Random::Next(), fresh);
}

TEST(GetRandomTest, ObjectListsGiveNoneWhenEmpty) {
    engine::Harness harness;
    std::vector<engine::Handle<engine::GameObject>> objects;
    // For handles the neutral default is an empty handle, which tests as false.
    EXPECT_FALSE(ListExtensions::GetRandom(objects));
    objects.emplace_back(&harness.GetScene().CreateObject("Only"));
    EXPECT_EQ(ListExtensions::GetRandom(objects)->Name(), "Only");
}

TEST(GetRandomTest, PicksTheElementAtAGlobalIntegerDrawAndReachesEveryElement) {
    const std::vector<int> values{10, 20, 30, 40};
    // The expected picks are all drawn first and then replayed from the same seed. Both sides use
    // the one global generator, so taking turns would give each of them the other's draws.
    engine::Random::Seed(kSeed);
    std::vector<int> expected;
    for (int i = 0; i < 400; ++i)
        expected.push_back(values[static_cast<size_t>(engine::Random::Range(0, 4))]);

    engine::Random::Seed(kSeed);
    std::map<int, int> seen;
    for (int value : expected) {
        const int picked = ListExtensions::GetRandom(values);
        EXPECT_EQ(picked, value);
        ++seen[picked];
    }
    // Range leaves out its upper bound, so the indices are 0 to 3, and with 400 picks all four
    // values should turn up.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(IsNullOrEmptyTest, AbsentAndEmptyAreBothTrue) {
    const std::vector<int>* absent = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{1};
    // A fixed array of size zero, so the check is not tied to vectors.
    const std::array<int, 0> none{};
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(absent));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(&empty));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(empty));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(none));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(&one));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(one));
}

TEST(ToStringTest, EmptyListGivesNoTextAtAll) {
    const std::vector<int> empty;
    // None, not an empty string; the last test below shows the case that does give an empty
    // string.
    const std::optional<std::string> text = ListExtensions::ToString(empty, [](int v) { return v; });
    EXPECT_FALSE(text.has_value());
}

TEST(ToStringTest, JoinsTheTextOfEachProjectionWithoutSeparator) {
    const std::vector<int> numbers{1, 2, 3};
    EXPECT_EQ(ListExtensions::ToString(numbers, [](int v) { return v; }), "123");
    // Nothing is put between the elements, so separators have to come from the projection,
    // including the one left at the end.
    EXPECT_EQ(ListExtensions::ToString(numbers, [](int v) { return std::to_string(v * 10) + ","; }),
              "10,20,30,");
    // Booleans are written as words, not as 1 and 0.
    EXPECT_EQ(ListExtensions::ToString(numbers, [](int v) { return v % 2 == 1; }), "truefalsetrue");
    // The cast matters: 'a' + v is an int and would be written as a number, while a char is
    // written as its letter.
    EXPECT_EQ(ListExtensions::ToString(numbers, [](int v) { return static_cast<char>('a' + v); }), "bcd");
    EXPECT_EQ(ListExtensions::ToString(numbers, [](int v) { return -v; }), "-1-2-3");

    const std::array<float, 2> floats{0.1f, 2.5f};
    // Floats are written in short form, "0.1" and "2.5" run together, not with the six decimals of
    // std::to_string.
    EXPECT_EQ(ListExtensions::ToString(floats, [](float v) { return v; }), "0.12.5");

    const std::vector<std::string> names{"Ann", "Bo"};
    // The explicit return type keeps the result a reference; a lambda without it would return a
    // copy, and the reference case would go untested.
    EXPECT_EQ(ListExtensions::ToString(names, [](const std::string& s) -> const std::string& { return s; }),
              "AnnBo");
    EXPECT_EQ(ListExtensions::ToString(names, [](const std::string&) { return "x"; }), "xx");
}

TEST(ToStringTest, ElementsWithEmptyTextsGiveAnEmptyTextNotNone) {
    const std::vector<int> numbers{1, 2};
    const auto text = ListExtensions::ToString(numbers, [](int) { return std::string(); });
    // Whether there is a text depends on the number of elements, not on the length of the joined
    // result.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "");
}

}  // namespace
}  // namespace CoreExtensions
