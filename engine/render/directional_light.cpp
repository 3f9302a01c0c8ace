/*
 * Picks the scene's light and reads its direction from the object's transform, so turning the
 * object turns the light. If several lights are active, Main returns the first one found.
 */
#include "engine/render/directional_light.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {

DirectionalLight* DirectionalLight::Main() {
    if (!Runtime::HasCurrent())
        return nullptr;
    for (DirectionalLight* light : Runtime::Current().GetScene().FindAll<DirectionalLight>()) {
        if (light->IsActiveAndEnabled())
            return light;
    }
    return nullptr;
}

glm::vec3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

void DirectionalLight::Reflect(FieldVisitor& visitor) {
    // Direction is not listed, since it comes from the transform.
    visitor.Field("color", color);
    visitor.Field("intensity", intensity);
    visitor.Field("ambientColor", ambientColor);
    visitor.Field("hasShadows", hasShadows);
}

}  // namespace engine
