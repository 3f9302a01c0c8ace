#pragma once
// Setting where a scene object is, how it is turned and scaled, and whether it shows, in one call. Every
// operation takes a scene object or a component (which acts on its own scene object). The forms with x, y
// and z write only the components given (std::nullopt leaves one as it is): they read the whole value as
// the engine reports it (Euler angles as its decomposition of the rotation), replace the given components
// and write the whole value back once.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace CoreExtensions {

class TransformExtensions {
public:
    using OptionalFloat = std::optional<float>;

    // Activate / deactivate the scene object.
    static void Show(engine::Component& component);
    static void Show(engine::GameObject& gameObj);
    static void Hide(engine::Component& component);
    static void Hide(engine::GameObject& gameObj);

    static void SetLocalPosition(engine::GameObject& go, const glm::vec3& newLocalPosition);
    static void SetLocalPosition(engine::Component& cp, const glm::vec3& newLocalPosition);
    static void SetLocalPosition(engine::GameObject& go, OptionalFloat x = std::nullopt,
                                 OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
    static void SetLocalPosition(engine::Component& cp, OptionalFloat x = std::nullopt,
                                 OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);

    static void SetPosition(engine::GameObject& go, const glm::vec3& newPosition);
    static void SetPosition(engine::Component& cp, const glm::vec3& newPosition);
    static void SetPosition(engine::GameObject& go, OptionalFloat x = std::nullopt,
                            OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
    static void SetPosition(engine::Component& cp, OptionalFloat x = std::nullopt,
                            OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);

    static void SetLocalRotation(engine::GameObject& go, const glm::quat& newLocalRotation);
    static void SetLocalRotation(engine::Component& cp, const glm::quat& newLocalRotation);
    // Euler angles in degrees.
    static void SetLocalRotation(engine::GameObject& go, const glm::vec3& newLocalRotation);
    static void SetLocalRotation(engine::Component& cp, const glm::vec3& newLocalRotation);

    // These write the world rotation, whatever the argument's name says.
    static void SetRotation(engine::GameObject& go, const glm::quat& newLocalRotation);
    static void SetRotation(engine::Component& cp, const glm::quat& newLocalRotation);
    // Euler angles in degrees (yaw about y outermost, then pitch about x, then roll about z).
    static void SetRotation(engine::GameObject& go, const glm::vec3& newLocalRotation);
    static void SetRotation(engine::Component& cp, const glm::vec3& newLocalRotation);

    // World Euler angles (degrees).
    static void SetEulerAngles(engine::GameObject& go, const glm::vec3& eulerAngles);
    static void SetEulerAngles(engine::Component& cp, const glm::vec3& eulerAngles);
    static void SetEulerAngles(engine::GameObject& go, OptionalFloat x = std::nullopt,
                               OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
    static void SetEulerAngles(engine::Component& cp, OptionalFloat x = std::nullopt,
                               OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);

    // Local Euler angles (degrees).
    static void SetLocalEulerAngles(engine::GameObject& go, const glm::vec3& eulerAngles);
    static void SetLocalEulerAngles(engine::Component& cp, const glm::vec3& eulerAngles);
    static void SetLocalEulerAngles(engine::GameObject& go, OptionalFloat x = std::nullopt,
                                    OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
    static void SetLocalEulerAngles(engine::Component& cp, OptionalFloat x = std::nullopt,
                                    OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);

    // Local scale.
    static void SetScale(engine::GameObject& go, const glm::vec3& scale);
    static void SetScale(engine::Component& cp, const glm::vec3& scale);
    static void SetScale(engine::GameObject& go, OptionalFloat x = std::nullopt,
                         OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
    static void SetScale(engine::Component& cp, OptionalFloat x = std::nullopt,
                         OptionalFloat y = std::nullopt, OptionalFloat z = std::nullopt);
};

}  // namespace CoreExtensions
