/*
 * Builds a person's display text, turning the gender into a word first.
 */
#include "core_extensions/people/person.h"

namespace CoreExtensions {
namespace {

std::string GenderName(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return "Male";
        case Gender::Female:
            return "Female";
    }
    // Reached by values outside the enumeration: 7 gives "7".
    return std::to_string(static_cast<int32_t>(gender));
}

}  // namespace

std::string Person::ToString() const {
    return "Name: " + name + ", Gender: " + GenderName(gender);
}

}  // namespace CoreExtensions
