#pragma once
// Makes up people for display: a random name of a gender, or a person of a random gender with a matching
// name, drawn with the global random generator from two name lists (one name per line) loaded once.
//
// Before a successful Initialize every draw logs "Not initialized. Initialization required." (information)
// and gives none. A draw from a list that is empty logs an error naming its file and gives none.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core_extensions/people/gender.h"
#include "engine/core/bounded_file.h"
#include "core_extensions/people/person.h"

namespace CoreExtensions {

class PersonFactory {
public:
    PersonFactory() = delete;

    // The largest name list read (1 MiB); a bigger file is refused.
    static inline const uint64_t kMaxNameFileBytes = engine::MaxFileBytes(engine::FileKind::NameList);

    // Forgets the lists, then reads both files. Every line is a name as written (blank lines too; line
    // breaks may be \n, \r\n or \r). A missing file logs "<path> is Empty. Initialization Failed." (the
    // male file is looked for first); one that cannot be read (a folder, a FIFO, too large) logs
    // "<path> could not be read (<reason>). Initialization Failed."; either leaves the factory
    // uninitialized with no names.
    static void Initialize(const std::filesystem::path& femaleNamePath,
                           const std::filesystem::path& maleNamePath);

    // A person whose gender is drawn from [max(min, 0), max(max, 0)) and taken modulo 2 (even: Male).
    static std::optional<Person> GetRandomPerson(int32_t min = 0, int32_t max = 10);
    static std::optional<Person> GetPersonByGender(Gender gender);
    // From the male list for Male, the female list for any other value.
    static std::optional<std::string> GetNameByGender(Gender gender);
    // A name of a gender drawn as for GetRandomPerson.
    static std::optional<std::string> GetRandomName(int32_t min = 0, int32_t max = 10);

    static const std::vector<std::string>& MaleNames();
    static const std::vector<std::string>& FemaleNames();
    static bool IsInitialized();

private:
    static Gender GetRandomGender(int32_t min, int32_t max);
    static bool CheckInitialized();
};

}  // namespace CoreExtensions
