#pragma once
// Whether a run shows the developer's tools: the DBG button, the debug overlay's square and rows, and F1's
// debug panel. A runtime holds this system only when the game was started with --dev (or built with the
// developer tools on); a player's game has none, and every developer control stays out of sight.

#include "engine/core/component.h"
#include "engine/core/system.h"

namespace engine {
class Runtime;
}

namespace tools {

class DeveloperTools : public engine::System {
public:
    // Shows the tools in this runtime; call before the scene loads, so its developer objects stay.
    static void Enable(engine::Runtime& runtime);
    static bool AreShown(const engine::Runtime& runtime);
};

// Marks an object that only developers see (the DBG button): without the tools it is deactivated as it is
// made.
class DeveloperOnly : public engine::Component {
    ENGINE_COMPONENT("DeveloperOnly")
public:
    void Reflect(engine::FieldVisitor&) override {}
    void OnCreate() override;
};

}  // namespace tools
