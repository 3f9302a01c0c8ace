/*
 * Keeps one factory per type name in an ordered map, so that a name read from a scene file can be
 * turned into a new component.
 */
#include "engine/core/component_registry.h"

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    // Assigning through the index operator means a second registration of the same name replaces
    // the first.
    factories[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    return factories.find(typeName) != factories.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto found = factories.find(typeName);
    return found == factories.end() ? nullptr : found->second();
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories)
        names.push_back(name);
    return names;
}

}  // namespace engine
