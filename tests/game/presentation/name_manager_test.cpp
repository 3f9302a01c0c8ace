// Names for the computer racers: by gender, never twice while the manager lives.

#include "game/presentation/name_manager.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/testing/harness.h"
#include "engine/core/random.h"
#include "tests/game/flow/race_scene.h"

namespace {

using CoreExtensions::Gender;

// Exercises how names are handed out: a draw picks from the pool of the asked gender and removes
// the name, and an empty pool is filled again at the next draw. The early tests use a manager of
// their own and look straight into its public pools. The last one loads a race and works on the
// shared instance, because there the refill must also hold back the names the racers already
// carry. The random generator is global, so the order of seeding and drawing decides the result.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(NameManager, StartsWithTheFullListsInOrder) {
    game::NameManager names;
    ASSERT_EQ(names.MaleNames.size(), 100u);
    ASSERT_EQ(names.FemaleNames.size(), 101u);
    EXPECT_EQ(names.MaleNames.front(), "James");
    EXPECT_EQ(names.MaleNames.back(), "Bradley");
    EXPECT_EQ(names.FemaleNames.front(), "Anya");
    EXPECT_EQ(names.FemaleNames[43], "Ruth");
    EXPECT_EQ(names.FemaleNames.back(), "Charlotte");
    // A set drops duplicates, so a size of 101 proves that no female name occurs twice. The tests
    // that count distinct draws depend on this.
    EXPECT_EQ(std::set<std::string>(names.FemaleNames.begin(), names.FemaleNames.end()).size(), 101u);
}

TEST(NameManager, DrawsRemoveTheNameFromItsGendersPoolOnly) {
    engine::Harness harness(7);
    game::NameManager names;
    std::set<std::string> drawn;
    for (int i = 0; i < 10; ++i) {
        const std::string name = names.GetNameByGender(Gender::Female);
        EXPECT_TRUE(Contains(game::NameManager::AllFemaleNames(), name)) << name;
        // The name is looked up in the pool after the draw, so this fails if a draw merely copies
        // a name without removing it.
        EXPECT_FALSE(Contains(names.FemaleNames, name)) << name;
        drawn.insert(name);
    }
    EXPECT_EQ(drawn.size(), 10u);
    // Ten draws take 101 down to 91, while the male pool keeps its 100.
    EXPECT_EQ(names.FemaleNames.size(), 91u);
    EXPECT_EQ(names.MaleNames.size(), 100u);

    const std::string male = names.GetNameByGender(Gender::Male);
    EXPECT_TRUE(Contains(game::NameManager::AllMaleNames(), male));
    EXPECT_EQ(names.MaleNames.size(), 99u);
    // Any value other than Male picks the female pool.
    EXPECT_TRUE(Contains(game::NameManager::AllFemaleNames(), names.GetNameByGender(static_cast<Gender>(7))));
}

TEST(NameManager, TheDrawIsTheGlobalGeneratorsIndexIntoThePool) {
    engine::Harness harness(3);
    game::NameManager names;
    // Seeding twice with the same value replays the same sequence. The index taken here is
    // therefore the one the draw gets, provided the draw asks for the same range and takes no
    // other random number first.
    engine::Random::Seed(11);
    const int32_t index = engine::Random::Range(0, 100);
    engine::Random::Seed(11);
    // The pool is still full and in order, so an index into it is also an index into the full
    // list.
    EXPECT_EQ(names.GetNameByGender(Gender::Male),
              game::NameManager::AllMaleNames()[static_cast<size_t>(index)]);
}

TEST(NameManager, AnEmptiedPoolIsFilledAgainSoNamesRepeatRatherThanRunOut) {
    engine::Harness harness(5);
    game::NameManager names;
    std::set<std::string> drawn;
    for (int i = 0; i < 100; ++i)
        drawn.insert(names.GetNameByGender(Gender::Male));
    EXPECT_EQ(drawn.size(), 100u);
    // The hundredth draw leaves the pool empty; the refill waits for the next draw. That draw
    // restores 100 names and takes one, hence 99 below.
    EXPECT_TRUE(names.MaleNames.empty());
    const std::string again = names.GetNameByGender(Gender::Male);
    EXPECT_TRUE(Contains(game::NameManager::AllMaleNames(), again));
    EXPECT_EQ(names.MaleNames.size(), 99u);
}

TEST(NameManager, ARefillLeavesTheNamesOfThisRaceForLast) {
    // Three computer racers, genders male, female, male: they drew their names before the first frame.
    race_test::RaceWorld world(7);
    ASSERT_TRUE(world.LoadAndSettle());
    // The race's own manager, not a new one: the test must change the pools that belong to the
    // racers in this scene.
    game::NameManager& names = *game::NameManager::Instance();
    std::set<std::string> inRace;
    for (size_t i = 0; i < 3; ++i)
        inRace.insert(world.Ai(i).CharacterName());
    ASSERT_EQ(inRace.size(), 3u);

    for (const Gender gender : {Gender::Male, Gender::Female}) {
        SCOPED_TRACE(static_cast<int>(gender));
        // A reference, so that clearing it below empties the manager's pool itself and forces a
        // refill at the first draw.
        std::vector<std::string>& pool = gender == Gender::Male ? names.MaleNames : names.FemaleNames;
        const size_t full = gender == Gender::Male ? 100u : 101u;
        const size_t racing = gender == Gender::Male ? 2u : 1u;
        pool.clear();
        std::set<std::string> drawn;
        // Two rounds through the refilled pool: the racers' names never come up while others are left.
        for (size_t i = 0; i < 2 * (full - racing); ++i) {
            const std::string name = names.GetNameByGender(gender);
            EXPECT_FALSE(inRace.contains(name)) << name << " is already in this race";
            drawn.insert(name);
        }
        // 98 different male names, or 100 female ones: everything except the racers' names came
        // up, so the refill holds back no more than it must.
        EXPECT_EQ(drawn.size(), full - racing);
    }
}

}  // namespace
