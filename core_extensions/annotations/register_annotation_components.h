#pragma once
// Makes the component types of the annotations folder known to scene files.

namespace engine {
class ComponentRegistry;
}

namespace CoreExtensions {

// CanvasReferenceScaler.
void RegisterAnnotationComponents(engine::ComponentRegistry& registry);

}  // namespace CoreExtensions
