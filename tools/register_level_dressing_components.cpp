/*
 * Registers the five level dressing component types, BalanceTargets among them, in the caller's
 * registry; this has to happen before loading a scene that names any of them.
 */
#include "tools/register_level_dressing_components.h"

#include "engine/core/component_registry.h"
#include "tools/balance_targets.h"
#include "tools/distance_test.h"
#include "tools/rotator.h"
#include "tools/tiling_fixer.h"
#include "tools/warning_straightener.h"

namespace tools {

void RegisterLevelDressingComponents(engine::ComponentRegistry& registry) {
    registry.Register<TilingFixer>();
    registry.Register<WarningStraightener>();
    registry.Register<Rotator>();
    registry.Register<DistanceTest>();
    registry.Register<BalanceTargets>();
}

}  // namespace tools
