/*
 * Hands out first names at random from two pools, one for each gender, and takes every drawn name
 * out of its pool. The constructor copies the full static lists into the pools, so draws shrink
 * the copies and the lists stay whole for a later refill. Once a pool is empty, the next draw
 * rebuilds it from the full list, leaving out names that AI racers found in the current scene
 * already carry. Only GetNameByGender shrinks or refills the pools; the helpers below just read
 * the scene and the lists.
 */
#include "game/presentation/name_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/racers/ai.h"

namespace game {

// Built on the first call and shared by reference from then on, so a caller that wants to remove
// names has to work on its own copy.
const std::vector<std::string>& NameManager::AllMaleNames() {
    static const std::vector<std::string> names{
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
        "Philip",   "Bobby",   "Johnny",      "Bradley"};
    return names;
}

const std::vector<std::string>& NameManager::AllFemaleNames() {
    static const std::vector<std::string> names{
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
        "Rose",     "Isabella",  "Alexis",    "Kayla",    "Charlotte"};
    return names;
}

NameManager::NameManager() : MaleNames(AllMaleNames()), FemaleNames(AllFemaleNames()) {}

// The visitor sees what is left in the pools, not the full lists. A refill reads the static lists,
// so names put into these fields from outside do not come back after they are drawn.
void NameManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("MaleNames", MaleNames);
    visitor.Field("FemaleNames", FemaleNames);
}

namespace {

// The names the computer racers now running carry (those of the placed level; templates are inactive).
std::vector<std::string> NamesInRace() {
    std::vector<std::string> names;
    // Without a running runtime there is no scene to search. The empty result excludes nothing, so
    // a refill then yields the whole list.
    if (!engine::Runtime::HasCurrent())
        return names;
    for (const AI* racer : engine::Runtime::Current().GetScene().FindAll<AI>())
        names.push_back(racer->CharacterName());
    return names;
}

// The full list again, without the names racers of this race already carry, so those come round only
// once every other name has been given out again. When the race holds every name, the full list.
std::vector<std::string> RefilledPool(const std::vector<std::string>& allNames) {
    const std::vector<std::string> taken = NamesInRace();
    std::vector<std::string> pool;
    for (const std::string& name : allNames) {
        // The taken names cover both genders and are compared as exact strings; one that is not in
        // this list simply matches nothing. With the 100 male names and three racers carrying
        // three of them, the pool comes back with 97.
        if (std::find(taken.begin(), taken.end(), name) == taken.end())
            pool.push_back(name);
    }
    // Either branch returns a copy, so drawing from the result cannot shorten the static list.
    return pool.empty() ? allNames : pool;
}

}  // namespace

std::string NameManager::GetNameByGender(CoreExtensions::Gender gender) {
    const bool isMale = gender == CoreExtensions::Gender::Male;
    // This has to be a reference: the refill and the erase below must change the member, or the
    // same name could be drawn again.
    std::vector<std::string>& pool = isMale ? MaleNames : FemaleNames;
    // Many replays without a reload can use up a pool; names then come round again.
    if (pool.empty())
        pool = RefilledPool(isMale ? AllMaleNames() : AllFemaleNames());
    // Keeps Range from being asked for an index into nothing, which could only happen if a full
    // list were itself empty.
    if (pool.empty())
        return {};
    // The result is used directly as a subscript, so this relies on Range leaving out its upper
    // bound: three names give 0, 1 or 2.
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(pool.size()));
    // The name is moved out before the erase, because afterwards this slot holds the following
    // name or lies past the end.
    std::string name = std::move(pool[static_cast<size_t>(index)]);
    pool.erase(pool.begin() + index);
    return name;
}

}  // namespace game
