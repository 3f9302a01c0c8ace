/*
 * The system's presence in the runtime is itself the switch: Enable adds it, AreShown looks for
 * it, and DeveloperOnly consults it once, on creation.
 */
#include "tools/developer_tools.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace tools {

void DeveloperTools::Enable(engine::Runtime& runtime) {
    runtime.AddSystem<DeveloperTools>();
}

bool DeveloperTools::AreShown(const engine::Runtime& runtime) {
    return runtime.GetSystem<DeveloperTools>() != nullptr;
}

void DeveloperOnly::OnCreate() {
    if (!DeveloperTools::AreShown(GetRuntime()))
        GetGameObject().SetActive(false);
}

}  // namespace tools
