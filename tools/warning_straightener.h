#pragma once
// Keeps a warning object upright and facing the world's axes whatever its parent does; it still moves
// with the parent.

#include "engine/core/component.h"

namespace tools {

class WarningStraightener : public engine::Component {
    ENGINE_COMPONENT("WarningStraightener")
public:
    void OnFrame() override;
};

}  // namespace tools
