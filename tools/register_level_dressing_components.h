#pragma once
// Makes the level dressing components known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace tools {

// TilingFixer, WarningStraightener, Rotator, DistanceTest.
void RegisterLevelDressingComponents(engine::ComponentRegistry& registry);

}  // namespace tools
