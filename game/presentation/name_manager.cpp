#include "game/presentation/name_manager.h"

#include "engine/core/random.h"
#include "engine/core/reflect.h"

namespace game {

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

void NameManager::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("MaleNames", MaleNames);
    visitor.Field("FemaleNames", FemaleNames);
}

std::string NameManager::GetNameByGender(CoreExtensions::Gender gender) {
    const bool isMale = gender == CoreExtensions::Gender::Male;
    std::vector<std::string>& pool = isMale ? MaleNames : FemaleNames;
    // Many replays without a reload can use up a pool; names then come round again.
    if (pool.empty())
        pool = isMale ? AllMaleNames() : AllFemaleNames();
    if (pool.empty())
        return {};
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(pool.size()));
    std::string name = std::move(pool[static_cast<size_t>(index)]);
    pool.erase(pool.begin() + index);
    return name;
}

}  // namespace game
