#pragma once
// Maps the type names of scene files to component factories. Each layer registers its own types
// through one function (RegisterPhysicsComponents and so on), called when the runtime is wired.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        Register(std::string(T::StaticTypeName), [] {
            auto component = std::make_unique<T>();
            static_cast<Component*>(component.get())->calls = CallsOf<T>();
            return component;
        });
    }
    void Register(std::string typeName, Factory factory);
    bool Has(std::string_view typeName) const;
    // Null for an unknown name.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory, std::less<>> factories;
};

}  // namespace engine
