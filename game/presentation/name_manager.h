#pragma once
// First names for the computer racers, by gender, never the same one twice while the scene lives.

#include <string>
#include <vector>

#include "core_extensions/people/gender.h"
#include "core_extensions/singleton/mono_singleton.h"

namespace game {

class NameManager : public CoreExtensions::MonoSingleton<NameManager> {
    ENGINE_COMPONENT("NameManager")
public:
    // Names still to be given out; full when the manager is created, one fewer with each draw.
    std::vector<std::string> MaleNames;
    std::vector<std::string> FemaleNames;

    NameManager();

    void Reflect(engine::FieldVisitor& visitor) override;

    // A name of the pool for `gender` (Male, else the female pool), removed from the pool. An emptied
    // pool is filled again from the full list first, so names then repeat rather than run out; the names
    // the racers of the running race already carry are left out of the refill, so they come last.
    std::string GetNameByGender(CoreExtensions::Gender gender);

    static const std::vector<std::string>& AllMaleNames();
    static const std::vector<std::string>& AllFemaleNames();
};

}  // namespace game
