#pragma once
// A subsystem the runtime drives in frame order (physics world, tweens, animation, input, drawing).
// Layers above the core plug in as systems, so the core never knows them.

namespace engine {

class System {
public:
    virtual ~System() = default;
    // Platform events become this frame's input state.
    virtual void OnFrameBegin() {}
    // After the components' per-step calls: step the world, deliver trigger contacts.
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    // After per-frame calls and routine resumption: tweens advance here.
    virtual void OnFrameUpdate(float /*deltaTime*/) {}
    // Animation controllers evaluate and write their rigs.
    virtual void OnAnimate(float /*deltaTime*/) {}
    // Windowed frames only: before and after the components' GUI pass, then draw.
    virtual void OnGuiBegin() {}
    virtual void OnDraw() {}
    virtual void OnFrameEnd() {}
    // Every object of the scene has just been destroyed (reload or shutdown).
    virtual void OnSceneCleared() {}
};

}  // namespace engine
