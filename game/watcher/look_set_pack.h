#pragma once
// One look-around sequence: the poses the watcher sweeps through, in order, during one look.

#include <vector>

#include "engine/core/reflect.h"
#include "game/watcher/look_set.h"

namespace game {

struct LookSetPack {
    std::vector<LookSet> lookSets;

    void Reflect(engine::FieldVisitor& visitor) { visitor.Field("lookSets", lookSets); }
};

}  // namespace game
