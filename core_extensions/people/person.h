#pragma once
// A made-up person for display: a name and the gender it was drawn for.

#include <string>

#include "core_extensions/people/gender.h"

namespace CoreExtensions {

class Person {
public:
    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    Gender GetGender() const { return gender; }
    void SetGender(Gender newGender) { gender = newGender; }

    // "Name: Ann, Gender: Female"; a gender outside the enumeration shows as its number.
    std::string ToString() const;

private:
    std::string name;
    Gender gender = Gender::Male;
};

}  // namespace CoreExtensions
