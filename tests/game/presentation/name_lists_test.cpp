// The two name lists of the computer racers, whole and in order: every name in its place, none missing,
// none added, in the pools of a new name manager and in the full lists a refill draws from.

#include "game/presentation/name_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the two name lists against copies written out here, once per gender. The two vectors hold
// the expected names, and each ListCase ties one of them to the pool member and the static list
// function it is compared with. The single parameterized test builds a new manager, compares its
// pool name by name, then compares the full list as a whole. A name added, dropped or moved in the
// lists has to be changed here in the same position, since order counts as much as content.
const std::vector<std::string> kMaleNames = {
    "James",    "John",    "Robert",      "Michael", "William",   "David",     "Richard", "Joseph",
    "Thomas",   "Charles", "Christopher", "Daniel",  "Matthew",   "Anthony",   "Donald",  "Mark",
    "Paul",     "Steven",  "Andrew",      "Kenneth", "Joshua",    "Kevin",     "Brian",   "George",
    "Edward",   "Ronald",  "Timothy",     "Jason",   "Jeffrey",   "Ryan",      "Jacob",   "Gary",
    "Nicholas", "Eric",    "Jonathan",    "Stephen", "Larry",     "Justin",    "Scott",   "Brandon",
    "Benjamin", "Samuel",  "Frank",       "Gregory", "Raymond",   "Alexander", "Patrick", "Jack",
    "Dennis",   "Jerry",   "Tyler",       "Aaron",   "Jose",      "Henry",     "Adam",    "Douglas",
    "Nathan",   "Peter",   "Zachary",     "Kyle",    "Walter",    "Harold",    "Jeremy",  "Ethan",
    "Carl",     "Keith",   "Roger",       "Gerald",  "Christian", "Terry",     "Sean",    "Arthur",
    "Austin",   "Noah",    "Lawrence",    "Jesse",   "Joe",       "Bryan",     "Billy",   "Jordan",
    "Albert",   "Dylan",   "Bruce",       "Willie",  "Gabriel",   "Alan",      "Juan",    "Logan",
    "Wayne",    "Ralph",   "Roy",         "Eugene",  "Randy",     "Vincent",   "Russell", "Louis",
    "Philip",   "Bobby",   "Johnny",      "Bradley",
};
// The female list is one longer than the male one: twelve rows of eight and a last row of five
// make 101, against 100 for the males.
const std::vector<std::string> kFemaleNames = {
    "Anya",     "Mary",      "Patricia",  "Jennifer", "Linda",     "Elizabeth", "Barbara",    "Susan",
    "Jessica",  "Sarah",     "Karen",     "Nancy",    "Lisa",      "Margaret",  "Betty",      "Sandra",
    "Ashley",   "Dorothy",   "Kimberly",  "Emily",    "Donna",     "Michelle",  "Carol",      "Amanda",
    "Melissa",  "Deborah",   "Stephanie", "Rebecca",  "Laura",     "Sharon",    "Cynthia",    "Kathleen",
    "Amy",      "Shirley",   "Angela",    "Helen",    "Anna",      "Brenda",    "Pamela",     "Nicole",
    "Samantha", "Katherine", "Emma",      "Ruth",     "Christine", "Catherine", "Debra",      "Rachel",
    "Carolyn",  "Janet",     "Virginia",  "Maria",    "Heather",   "Diane",     "Julie",      "Joyce",
    "Victoria", "Kelly",     "Christina", "Lauren",   "Joan",      "Evelyn",    "Olivia",     "Judith",
    "Megan",    "Cheryl",    "Martha",    "Andrea",   "Frances",   "Hannah",    "Jacqueline", "Ann",
    "Gloria",   "Jean",      "Kathryn",   "Alice",    "Teresa",    "Sara",      "Janice",     "Doris",
    "Madison",  "Julia",     "Grace",     "Judy",     "Abigail",   "Marie",     "Denise",     "Beverly",
    "Amber",    "Theresa",   "Marilyn",   "Danielle", "Diana",     "Brittany",  "Natalie",    "Sophia",
    "Rose",     "Isabella",  "Alexis",    "Kayla",    "Charlotte",
};

struct ListCase {
    const char* name;
    // A reference, so copies of the case made by the test framework still refer to the vectors
    // above. Bind it only to something that outlives the test run, not to a temporary list.
    const std::vector<std::string>& expected;
    // A pointer to a data member names the pool without needing a manager yet. It compiles only
    // while the pools are accessible members of exactly this vector type.
    std::vector<std::string> game::NameManager::*pool;
    const std::vector<std::string>& (*all)();
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const ListCase& listCase, std::ostream* out) {
    *out << listCase.name;
}

class NameListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(NameListTest, TheListHoldsExactlyTheNamesInTheirOrder) {
    const ListCase& list = GetParam();
    // No name is drawn from this manager, so its pool is still as the constructor left it.
    const game::NameManager names;
    // Member access binds tighter than the pointer-to-member operator, so this reads as
    // names.*(list.pool).
    const std::vector<std::string>& pool = names.*list.pool;
    // This has to be fatal: the loop below indexes both vectors with the same i and would run past
    // the end of a shorter expected list.
    ASSERT_EQ(pool.size(), list.expected.size());
    for (size_t i = 0; i < pool.size(); ++i)
        EXPECT_EQ(pool[i], list.expected[i]) << "at " << i;
    EXPECT_EQ(list.all(), list.expected) << "the full list a refill draws from";
}

// The last argument turns each case's name into the test's suffix, so the names must be unique and
// hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Genders, NameListTest,
                         ::testing::Values(ListCase{"Male", kMaleNames, &game::NameManager::MaleNames,
                                                    &game::NameManager::AllMaleNames},
                                           ListCase{"Female", kFemaleNames, &game::NameManager::FemaleNames,
                                                    &game::NameManager::AllFemaleNames}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
