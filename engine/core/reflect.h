#pragma once
// The one field list of a component. `Reflect(FieldVisitor&)` names every authored field once; the
// scene file reader, the writer used by cloning and the debug inspector are all visitors.
//
//   void Reflect(FieldVisitor& visitor) override {
//       visitor.Field("speed", speed);          // numbers, flags, texts, vectors, colours, enums
//       visitor.Field("target", target);        // Handle<GameObject>, Handle<Transform>,
//       Handle<SomeComponent> visitor.Field("onClick", onClick);      // SceneEvent visitor.Field("levels",
//       levels);        // std::vector of any of these, or of records with Reflect
//   }

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/core/template_ref.h"

namespace engine {

class FieldVisitor;

// Type-erased access to one Handle field, so visitors can read and resolve references of any type.
class ReferenceField {
public:
    virtual ~ReferenceField() = default;
    // The object the reference points into (a component's or transform's owner), or null.
    virtual GameObject* TargetObject() const = 0;
    // Points the reference at `object` (or at its transform or component of the field's type); false
    // when the object has nothing of that type.
    virtual bool SetFromObject(GameObject* object) = 0;
    // What the field wants, for messages: "object", "Transform" or a component type name.
    virtual std::string ExpectedType() const = 0;
};

template <class T>
class HandleReferenceField final : public ReferenceField {
public:
    explicit HandleReferenceField(Handle<T>& handle) : handle(handle) {}
    GameObject* TargetObject() const override {
        T* target = handle.Get();
        if (target == nullptr)
            return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return target;
        } else {
            return &target->GetGameObject();
        }
    }
    bool SetFromObject(GameObject* object) override {
        if (object == nullptr) {
            handle.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            handle.Reset(object);
        } else if constexpr (std::is_same_v<T, Transform>) {
            handle.Reset(&object->GetTransform());
        } else {
            T* component = object->GetComponent<T>();
            if (component == nullptr)
                return false;
            handle.Reset(component);
        }
        return true;
    }
    std::string ExpectedType() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "object";
        } else if constexpr (std::is_same_v<T, Transform>) {
            return "Transform";
        } else if constexpr (requires { T::StaticTypeName; }) {
            return std::string(T::StaticTypeName);
        } else {
            return "component";
        }
    }

private:
    Handle<T>& handle;
};

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
concept Reflectable = requires(T& value, FieldVisitor& visitor) {
    value.Reflect(visitor);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            auto number = static_cast<int32_t>(value);
            Visit(name, number);
            value = static_cast<T>(number);
        } else if constexpr (IsHandle<T>::value) {
            HandleReferenceField reference(value);
            VisitReference(name, reference);
        } else if constexpr (IsVector<T>::value) {
            const size_t count = BeginList(name, value.size());
            value.resize(count);
            for (size_t i = 0; i < count; ++i)
                Field({}, value[i]);
            EndList();
        } else if constexpr (Reflectable<T>) {
            if (BeginRecord(name)) {
                value.Reflect(*this);
                EndRecord();
            }
        } else {
            Visit(name, value);
        }
    }

    // Leaves: an empty name means "the next element of the list being visited".
    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, int32_t& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, glm::vec2& value) = 0;
    virtual void Visit(std::string_view name, glm::vec3& value) = 0;
    // Colours are vec4 (r, g, b, a in 0 to 1).
    virtual void Visit(std::string_view name, glm::vec4& value) = 0;
    // Rotations are written as Euler angles in degrees.
    virtual void Visit(std::string_view name, glm::quat& value) = 0;
    virtual void Visit(std::string_view name, TemplateRef& value) = 0;
    virtual void Visit(std::string_view name, SceneEvent& value) = 0;
    virtual void VisitReference(std::string_view name, ReferenceField& reference) = 0;
    // Records (a struct with its own Reflect): false skips the record.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // Lists: returns how many elements to visit; the caller resizes the list to that.
    virtual size_t BeginList(std::string_view name, size_t currentSize) = 0;
    virtual void EndList() = 0;
};

}  // namespace engine
