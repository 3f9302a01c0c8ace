/*
 * Builds layer masks from layer numbers or names and passes them through a field visitor. Names
 * are resolved by project settings, either handed in or taken from the current runtime; without a
 * runtime no layer counts as named. Reflection visits the raw bits first and the names second, so
 * a changed name list has the last word on the named layers.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/core/reflect.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

const ProjectSettings* CurrentProject() {
    return Runtime::HasCurrent() ? &Runtime::Current().Project() : nullptr;
}

// Names of the set layers that have a name, lowest layer first.
std::vector<std::string> NamedLayers(uint32_t bits, const ProjectSettings* project) {
    std::vector<std::string> names;
    if (project == nullptr)
        return names;
    for (int32_t layer = 0; layer < ProjectSettings::kLayerCount; ++layer) {
        if ((bits & (1u << static_cast<uint32_t>(layer))) == 0u)
            continue;
        const std::string& name = project->LayerName(layer);
        if (!name.empty())
            names.push_back(name);
    }
    return names;
}

// The layers a name list is able to express, as bits.
uint32_t NamedBits(const ProjectSettings* project) {
    uint32_t named = 0u;
    if (project == nullptr)
        return named;
    for (int32_t layer = 0; layer < ProjectSettings::kLayerCount; ++layer) {
        if (!project->LayerName(layer).empty())
            named |= 1u << static_cast<uint32_t>(layer);
    }
    return named;
}

}  // namespace

LayerMask LayerMask::FromLayers(std::initializer_list<int32_t> layers) {
    uint32_t bits = 0u;
    for (const int32_t layer : layers) {
        if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
            Log::Error("Layer " + std::to_string(layer) + " is outside 0 to 31; left out of the mask");
            continue;
        }
        bits |= 1u << static_cast<uint32_t>(layer);
    }
    return LayerMask(bits);
}

LayerMask LayerMask::FromNames(const ProjectSettings& project, const std::vector<std::string>& names) {
    return LayerMask(project.MaskFromNames(names));
}

LayerMask LayerMask::FromNames(const std::vector<std::string>& names) {
    const ProjectSettings* project = CurrentProject();
    if (project == nullptr) {
        Log::Error("Layer mask from names needs a running game's project settings; the mask is empty");
        return Nothing();
    }
    return FromNames(*project, names);
}

void LayerMask::Reflect(FieldVisitor& visitor) {
    auto raw = static_cast<int32_t>(bits);
    visitor.Field("bits", raw);
    const ProjectSettings* project = CurrentProject();
    const std::vector<std::string> before = NamedLayers(static_cast<uint32_t>(raw), project);
    std::vector<std::string> names = before;
    visitor.Field("layers", names);
    bits = static_cast<uint32_t>(raw);
    if (names != before && project != nullptr) {
        // Layers without a name cannot appear in the list, so their bits are kept. With layers 8
        // and 9 named and bits 264 (layers 3 and 8), a list naming just layer 9 keeps layer 3's
        // bit, 8, and adds 512, giving 520.
        bits = (bits & ~NamedBits(project)) | project->MaskFromNames(names);
    }
}

}  // namespace engine
