// The text form of a person.

#include <gtest/gtest.h>

#include "core_extensions/people/person.h"

namespace CoreExtensions {
namespace {

TEST(PersonTest, ToStringNamesTheNameAndTheGender) {
    struct Case {
        const char* name;
        Gender gender;
        const char* text;
    };
    // A gender without a name of its own is printed as its number, so 7 stays visible. An empty
    // name leaves its place blank and the separators unchanged.
    const Case cases[] = {
        {"Tom", Gender::Male, "Name: Tom, Gender: Male"},
        {"Ann", Gender::Female, "Name: Ann, Gender: Female"},
        {"Kim", static_cast<Gender>(7), "Name: Kim, Gender: 7"},
        {"", Gender::Male, "Name: , Gender: Male"},
    };
    for (const Case& testCase : cases) {
        Person person;
        person.SetName(testCase.name);
        person.SetGender(testCase.gender);
        EXPECT_EQ(person.ToString(), testCase.text);
    }
}

// A person never filled in reads as male, so the gender alone cannot show whether it was set.
TEST(PersonTest, StartsEmpty) {
    EXPECT_EQ(Person().ToString(), "Name: , Gender: Male");
}

}  // namespace
}  // namespace CoreExtensions
