#pragma once
// The page's events as the engine's input, plugged into the runtime as its first system, as the desktop
// window's are: touch first (the first finger down is the primary pointer, every further finger its own
// pointer 1, 2, ... for as long as it is held), the mouse as the primary pointer too, and the desktop's keys
// (Space or the Up arrow held is a finger on the joystick pushed forward; F1 raises DebugMenuRequested).
// While the page is hidden the game is paused (time scale 0), its sound too, and every held pointer is let
// go.
//
//   auto& platform = runtime.AddSystem<WebPlatform>(runtime);   // before the other systems
//   platform.Queue(event);                                      // from the browser's callbacks
//   platform.SetCanvasSize(cssSize, pixelSize);                 // the canvas as laid out
//
// Nothing here calls the browser, so the mapping runs and is tested on the desktop too.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/signal.h"
#include "engine/core/system.h"
#include "engine/platform/web/browser_event.h"

namespace engine {

class Runtime;
class UiEventSystem;

class WebPlatform : public System {
public:
    explicit WebPlatform(Runtime& runtime) : runtime(runtime) {}

    // Events wait here until the next frame begins, so each is routed inside that frame. The page's sound
    // pauses and goes on at once, since a hidden page gets no frames.
    void Queue(BrowserEvent event);
    // The canvas's size on the page (CSS pixels, what events report) and in drawing pixels.
    void SetCanvasSize(glm::vec2 cssSize, glm::ivec2 pixelSize);
    glm::ivec2 DrawableSize() const { return drawableSize; }
    // Engine pixels (from the bottom-left corner) to the page's CSS pixels from the canvas's top-left.
    glm::vec2 ToPage(glm::vec2 screen) const;
    bool IsPaused() const { return isPaused; }
    // Whether the page was hidden since the last call (as soon as the event is queued): the frame clock
    // then starts again from the return instead of counting the time away.
    bool TakeWasHidden();

    // F1: the debug menu's key.
    Signal<> DebugMenuRequested;
    // The drawable size (pixels) changed; raised at the start of the frame that first uses it.
    Signal<glm::ivec2> Resized;

    void OnFrameBegin() override;
    void HandleEvent(const BrowserEvent& event);

private:
    enum class Holder : int32_t { None = 0, Mouse = 1, Touch = 2, Keyboard = 3 };

    UiEventSystem* Ui() const;
    glm::vec2 ToScreen(float x, float y) const;
    void ApplySizes();
    void FeedGuiPointer(glm::vec2 cssPosition, bool isDown);
    void PressPrimary(Holder holder, glm::vec2 position);
    void MovePrimary(Holder holder, glm::vec2 position);
    void ReleasePrimary(Holder holder);
    void HandleTouch(const BrowserEvent& event);
    void HandleMouse(const BrowserEvent& event);
    void HandleKey(const BrowserEvent& event);
    void KeyFingerDown();
    void OnHidden();
    void OnShown();
    void PauseSound(bool isPausing);

    Runtime& runtime;
    std::vector<BrowserEvent> pending;
    glm::vec2 cssSize{390.0f, 844.0f};
    glm::ivec2 drawableSize{390, 844};
    glm::ivec2 appliedSize{0};
    Holder primaryHolder = Holder::None;
    int64_t primaryFinger = 0;
    glm::vec2 primaryPosition{0.0f};
    // Fingers after the first, by the browser's identifier, as pointer ids 1, 2, ...
    std::map<int64_t, int32_t> extraFingers;
    int32_t heldFingerKeys = 0;
    bool isGuiHoldingPointer = false;
    bool isPaused = false;
    bool wasHidden = false;
    float pausedTimeScale = 1.0f;
};

}  // namespace engine
