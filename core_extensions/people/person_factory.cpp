/*
 * Loads two name lists into one state shared by the whole process and draws names and people from
 * it. Initialize fills that state only after both files have been read, so a draw sees either two
 * complete lists or an uninitialized factory. GetRandomPerson and GetRandomName pick a gender
 * first and then go through GetNameByGender, where the list is chosen and the name drawn. Failures
 * are logged and come back as an empty optional.
 */
#include "core_extensions/people/person_factory.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/bounded_file.h"

namespace CoreExtensions {
namespace {

struct FactoryState {
    std::vector<std::string> maleNames;
    std::vector<std::string> femaleNames;
    bool isInitialized = false;
    // Kept to name the file when a draw finds its list empty.
    std::filesystem::path maleNamePath;
    std::filesystem::path femaleNamePath;
};

// The state is built on the first call and lives until the program ends; the static methods all
// reach it through here.
FactoryState& State() {
    static FactoryState state;
    return state;
}

// Lines as a text editor shows them: \n, \r\n and \r all end a line, a break at the very end opens no
// further line, and a UTF-8 byte order mark is no part of the first name.
std::vector<std::string> SplitLines(std::string_view text) {
    // On a text shorter than three bytes substr gives what there is, so the comparison simply
    // fails.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<std::string> lines;
    size_t start = 0;
    // "Ann\r\n\nBob\n" gives "Ann", "" and "Bob": the first break takes two characters, the second
    // ends an empty line, and the last leaves start at the end of the text.
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

bool ExistsAt(const std::filesystem::path& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool ReadNames(const std::filesystem::path& path, std::vector<std::string>& names) {
    std::string reason;
    std::optional<std::string> text =
        engine::ReadRegularFile(path, engine::FileKind::NameList, &reason);
    if (!text) {
        engine::Log::Error(path.string() + " could not be read (" + reason + "). Initialization Failed.");
        return false;
    }
    // The caller's list is replaced only here, so a failed read leaves it untouched.
    names = SplitLines(*text);
    return true;
}

}  // namespace

void PersonFactory::Initialize(const std::filesystem::path& femaleNamePath,
                               const std::filesystem::path& maleNamePath) {
    FactoryState& state = State();
    // Cleared before any check, so a failed second call does not leave the earlier names in use.
    state = FactoryState{};
    if (!ExistsAt(maleNamePath)) {
        engine::Log::Error(maleNamePath.string() + " is Empty. Initialization Failed.");
        return;
    }
    if (!ExistsAt(femaleNamePath)) {
        engine::Log::Error(femaleNamePath.string() + " is Empty. Initialization Failed.");
        return;
    }
    std::vector<std::string> male;
    std::vector<std::string> female;
    // Both reads go to local lists, so a bad female file cannot leave the male names stored alone.
    // The male file failing skips the other read, which keeps it to one error line.
    if (!ReadNames(maleNamePath, male) || !ReadNames(femaleNamePath, female))
        return;
    state.maleNames = std::move(male);
    state.femaleNames = std::move(female);
    state.maleNamePath = maleNamePath;
    state.femaleNamePath = femaleNamePath;
    state.isInitialized = true;
}

std::optional<Person> PersonFactory::GetRandomPerson(int32_t min, int32_t max) {
    // Checked before the draw, so an uninitialized factory takes nothing from the global random
    // generator and logs its message once, not again in the nested calls.
    if (!CheckInitialized())
        return std::nullopt;
    return GetPersonByGender(GetRandomGender(min, max));
}

std::optional<Person> PersonFactory::GetPersonByGender(Gender gender) {
    if (!CheckInitialized())
        return std::nullopt;
    Person person;
    person.SetGender(gender);
    std::optional<std::string> name = GetNameByGender(gender);
    // Initialized but with an empty list: the error is already logged, and no nameless person is
    // returned.
    if (!name)
        return std::nullopt;
    person.SetName(std::move(*name));
    return person;
}

std::optional<std::string> PersonFactory::GetNameByGender(Gender gender) {
    if (!CheckInitialized())
        return std::nullopt;
    const FactoryState& state = State();
    const bool isMale = gender == Gender::Male;
    const std::vector<std::string>& names = isMale ? state.maleNames : state.femaleNames;
    if (names.empty()) {
        const std::filesystem::path& file = isMale ? state.maleNamePath : state.femaleNamePath;
        engine::Log::Error(file.string() + " holds no names; no " + (isMale ? "male" : "female") +
                           " name can be drawn");
        return std::nullopt;
    }
    // The lists come from files of at most 1 MiB, so their length fits the generator's range.
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(names.size()));
    // Returned as a copy, so the name outlives a later Initialize.
    return names[static_cast<size_t>(index)];
}

std::optional<std::string> PersonFactory::GetRandomName(int32_t min, int32_t max) {
    if (!CheckInitialized())
        return std::nullopt;
    return GetNameByGender(GetRandomGender(min, max));
}

// The reference leads into the shared state, so a later Initialize changes the contents seen
// through it.
const std::vector<std::string>& PersonFactory::MaleNames() {
    return State().maleNames;
}

const std::vector<std::string>& PersonFactory::FemaleNames() {
    return State().femaleNames;
}

bool PersonFactory::IsInitialized() {
    return State().isInitialized;
}

Gender PersonFactory::GetRandomGender(int32_t min, int32_t max) {
    // The defaults 0 and 10 draw 0 to 9, five even and five odd values. With -5 and 3 the range
    // becomes 0 to 2, where two of three values give Male. Raising both bounds to 0 keeps the
    // drawn value from being negative.
    const int32_t drawn = engine::Random::Range(std::max(min, 0), std::max(max, 0));
    return drawn % 2 == 0 ? Gender::Male : Gender::Female;
}

bool PersonFactory::CheckInitialized() {
    if (State().isInitialized)
        return true;
    engine::Log::Info("Not initialized. Initialization required.");
    return false;
}

}  // namespace CoreExtensions
