#pragma once
// The window's events as the engine's input, plugged into the runtime as its first system so a press is
// routed in the very frame it arrives. Touch and the mouse are the primary pointer (further fingers are
// pointers 1, 2, ...); for desktop players Space or the Up arrow held is a finger on the joystick pushed
// forward: a press at the joystick's centre dragged up to its rim (or, with no joystick on screen, a press
// at the screen's centre: a tap on TapToPlay or on the stone). Escape quits, F1 raises DebugMenuRequested.
// While the window has lost focus the game is paused (time scale 0), its sound with it, and every held
// pointer is let go.
// The UI and every camera take the window's drawable size at the start of each frame.
//
//   auto& platform = runtime.AddSystem<SdlPlatform>(runtime, &window);   // before the other systems
//   InstallSystems(runtime);
//
// Pointer positions go to the engine in pixels from the bottom-left corner; events arrive in window
// coordinates from the top-left and are turned here. Dear ImGui (when a context is current) gets the mouse
// and keys too; a press it wants (over one of its windows) does not reach the game.

#include <cstdint>
#include <map>

#include <glm/glm.hpp>

#include "engine/core/signal.h"
#include "engine/core/system.h"

union SDL_Event;

namespace engine {

class Runtime;
class SdlWindow;
class UiEventSystem;

struct PlatformSettings {
    // Screenshots and scripted runs keep playing whatever the focus does.
    bool pausesWhenUnfocused = true;
};

class SdlPlatform : public System {
public:
    // Without a window (tests), sizes come from SetWindowSize.
    SdlPlatform(Runtime& runtime, SdlWindow* window, PlatformSettings settings = {});

    bool IsQuitRequested() const { return isQuitRequested; }
    bool IsPaused() const { return isPaused; }
    // Window coordinates and drawable pixels, for a platform without a window.
    void SetWindowSize(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    glm::ivec2 DrawableSize() const { return drawableSize; }

    // F1: the debug menu's key.
    Signal<> DebugMenuRequested;
    // The drawable size (pixels) changed; raised at the start of the frame that first uses it.
    Signal<glm::ivec2> Resized;

    // One window event; OnFrameBegin feeds every pending one through here.
    void HandleEvent(const SDL_Event& event);
    void OnFrameBegin() override;

private:
    enum class Holder : int32_t { None = 0, Mouse = 1, Touch = 2, Keyboard = 3 };

    UiEventSystem* Ui() const;
    // Window coordinates (top-left origin) to engine pixels (bottom-left origin).
    glm::vec2 ToScreen(float x, float y) const;
    glm::vec2 TouchToScreen(float x, float y) const;
    void ApplySizes();
    void PressPrimary(Holder holder, glm::vec2 position);
    void MovePrimary(Holder holder, glm::vec2 position);
    void ReleasePrimary(Holder holder);
    void KeyFingerDown();
    void KeyFingerUp();
    void OnFocusLost();
    void OnFocusGained();
    // The sound holds with the game while the window is away.
    void PauseSound(bool isPausing);
    void HandleTouch(const SDL_Event& event);
    void FeedGuiKey(const SDL_Event& event, bool isDown);

    Runtime& runtime;
    SdlWindow* window;
    PlatformSettings settings;
    glm::ivec2 windowSize{540, 1170};
    glm::ivec2 drawableSize{540, 1170};
    glm::ivec2 appliedSize{0};
    Holder primaryHolder = Holder::None;
    glm::vec2 primaryPosition{0.0f};
    int32_t heldFingerKeys = 0;
    // Fingers after the first, by SDL finger id, as pointer ids 1, 2, ...
    std::map<int64_t, int32_t> extraFingers;
    int64_t primaryFinger = 0;
    bool isQuitRequested = false;
    bool isPaused = false;
    float pausedTimeScale = 1.0f;
    bool isGuiHoldingMouse = false;
};

}  // namespace engine
