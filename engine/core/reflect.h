#pragma once
// The one field list of a component. `Reflect(FieldVisitor&)` names every authored field once; the
// scene file reader and writer, the in-memory clone and the debug inspector are all visitors.
//
//   void Reflect(FieldVisitor& visitor) override {
//       visitor.Field("speed", speed);      // numbers, flags, texts, vectors, colours, enums
//       visitor.Field("target", target);    // Handle<GameObject>, Handle<Transform>, Handle<SomeComponent>
//                                           // (abstract bases such as Handle<Collider> too)
//       visitor.Field("onClick", onClick);  // SceneEvent
//       visitor.Field("levels", levels);    // std::vector of any of these, or of records with Reflect
//       visitor.Field("sight", sight, RangeAttribute(-1.0f, 1.0f));  // inspector annotations, any number
//   }
//
// Reflect must list the same fields in the same order every time it runs, whatever the values: the clone
// replays one component's list into another's.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/field_attribute.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene_event.h"
#include "engine/core/template_ref.h"

namespace engine {

class FieldVisitor;

// What a reference field holds.
enum class ReferenceKind : int32_t { Object = 0, Transform = 1, Component = 2 };

// Type-erased access to one Handle field, so visitors can read, resolve and copy references of any type.
// A reference names one exact target: the second collider of a racer is not its first.
class ReferenceField {
public:
    virtual ~ReferenceField() = default;
    virtual ReferenceKind Kind() const = 0;
    // The exact target (an object, a transform or one component), or null when unset or destroyed.
    virtual Object* Target() const = 0;
    // The object the target belongs to, or null.
    virtual GameObject* TargetObject() const = 0;
    // Points the field at `target` (null clears it); false, leaving the field as it was, when the target
    // is not of the field's type.
    virtual bool SetTarget(Object* target) = 0;
    // What a plain path to `object` names: the object, its transform, or its first component of the
    // field's type (derived types count); null when it has none.
    virtual Object* FirstOn(GameObject& object) const = 0;
    // Whether `component` is of the field's type or derives from it.
    virtual bool Fits(const Component& component) const = 0;
    // The field's type as files and messages name it: "object", "Transform", or a component type or base
    // name ("component" for a type without one).
    virtual std::string_view TypeName() const = 0;
};

template <class T>
class HandleReferenceField final : public ReferenceField {
public:
    explicit HandleReferenceField(Handle<T>& handle) : handle(handle) {}
    ReferenceKind Kind() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return ReferenceKind::Object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return ReferenceKind::Transform;
        } else {
            return ReferenceKind::Component;
        }
    }
    Object* Target() const override { return handle.Get(); }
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
    bool SetTarget(Object* target) override {
        if (target == nullptr) {
            handle.Reset();
            return true;
        }
        T* typed = dynamic_cast<T*>(target);
        if (typed == nullptr)
            return false;
        handle.Reset(typed);
        return true;
    }
    Object* FirstOn(GameObject& object) const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.GetTransform();
        } else {
            return object.GetComponent<T>();
        }
    }
    bool Fits(const Component& component) const override {
        if constexpr (std::is_base_of_v<Component, T>) {
            return dynamic_cast<const T*>(&component) != nullptr;
        } else {
            return false;
        }
    }
    std::string_view TypeName() const override {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "object";
        } else if constexpr (std::is_same_v<T, Transform>) {
            return "Transform";
        } else if constexpr (requires { T::StaticTypeName; }) {
            return T::StaticTypeName;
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

    // A field with inspector annotations: each is handed to Annotate, in order, just before the field.
    template <class T, class... Attributes>
    requires(sizeof...(Attributes) > 0 && (std::is_base_of_v<FieldAttribute, Attributes> &&
                                           ...)) void Field(std::string_view name, T& value,
                                                            const Attributes&... attributes) {
        (Annotate(attributes), ...);
        Field(name, value);
    }

    // An annotation of the field visited next. Loaders and clones have no use for them.
    virtual void Annotate(const FieldAttribute& attribute) { (void)attribute; }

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

    // Called by a component when a value just visited names an asset that cannot be had (a material that
    // does not load, a mesh that is not built in, a controller file that is refused); `problem` says why,
    // without the file or object ("mesh 'Teapot' is not a built-in mesh"). The scene-file reader refuses
    // the whole file with it; other visitors log one line.
    virtual void RefuseField(std::string_view name, const std::string& problem) {
        Log::Error("Field '" + std::string(name) + "': " + problem);
    }
};

}  // namespace engine
