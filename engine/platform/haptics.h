#pragma once
// Haptic impact pulses the game plays on the device (a punch contact, turning to stone, each tap that
// breaks the stone). The headless implementation records what was played so tests can assert it; a windowed
// build plugs in a device implementation behind the same interface.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class HapticImpact : int32_t { Light = 0, Medium = 1, Heavy = 2 };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void PlayImpact(HapticImpact impact) = 0;

    void LightImpact() { PlayImpact(HapticImpact::Light); }
    void MediumImpact() { PlayImpact(HapticImpact::Medium); }
    void HeavyImpact() { PlayImpact(HapticImpact::Heavy); }
};

// Plays nothing and keeps every pulse in order.
class HeadlessHaptics : public Haptics {
public:
    void PlayImpact(HapticImpact impact) override { pulses.push_back(impact); }

    const std::vector<HapticImpact>& Pulses() const { return pulses; }
    size_t Count(HapticImpact impact) const;
    void Clear() { pulses.clear(); }

private:
    std::vector<HapticImpact> pulses;
};

}  // namespace engine
