#pragma once
// Scene files name the animation layer's components through this registration.

namespace engine {

class ComponentRegistry;

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
