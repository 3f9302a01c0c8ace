#pragma once
// Which of the 32 physics layers a query may hit. Built from layer numbers or from the layer names of the
// project settings; the empty mask hits nothing. Scene files write it as a record:
//   "rayMask": { "layers": ["Character", "Obstacle"] }   or   "rayMask": { "bits": 3072 }

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;
class ProjectSettings;

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t layerBits) : bits(layerBits) {}

    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    // Numbers outside 0 to 31 add nothing and log one error line each.
    static LayerMask FromLayers(std::initializer_list<int32_t> layers);
    // Unknown names add nothing and log one error line each.
    static LayerMask FromNames(const ProjectSettings& project, const std::vector<std::string>& names);
    // The same through the project settings of the current runtime (nothing without one).
    static LayerMask FromNames(const std::vector<std::string>& names);

    constexpr uint32_t Bits() const { return bits; }
    constexpr bool IsEmpty() const { return bits == 0u; }
    constexpr bool Contains(int32_t layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << static_cast<uint32_t>(layer))) != 0u;
    }
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(bits | other.bits); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(bits & other.bits); }
    constexpr LayerMask operator~() const { return LayerMask(~bits); }
    constexpr bool operator==(const LayerMask&) const = default;

    // "bits" carries every layer; "layers", when a file gives it, decides the named ones.
    void Reflect(FieldVisitor& visitor);

private:
    uint32_t bits = 0u;
};

}  // namespace engine
