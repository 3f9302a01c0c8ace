/*
 * Registers CanvasReferenceScaler with the caller's registry; another component type would need
 * its own Register call here.
 */
#include "core_extensions/annotations/register_annotation_components.h"

#include "core_extensions/annotations/canvas_reference_scaler.h"
#include "engine/core/component_registry.h"

namespace CoreExtensions {

void RegisterAnnotationComponents(engine::ComponentRegistry& registry) {
    registry.Register<CanvasReferenceScaler>();
}

}  // namespace CoreExtensions
