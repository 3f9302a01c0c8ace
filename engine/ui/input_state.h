#pragma once
// What the platform reports about the screen and the pointers (fingers or the mouse), independent of any
// window library: the platform (or a test) queues raw pointer events, the UI event system applies them at
// the start of each frame, and game code reads that frame's state.
//
// Positions are screen pixels with the origin at the bottom-left corner and y up; a platform whose
// window reports y down flips it before queueing.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/pointer_event_data.h"

namespace engine {

// A portrait phone, for headless runs that never hear from a window (pixels).
inline constexpr glm::vec2 kDefaultScreenSize{1080.0f, 1920.0f};

enum class PointerAction : int32_t { Down = 0, Move = 1, Up = 2 };

struct PointerInput {
    PointerAction action = PointerAction::Move;
    int32_t pointerId = kPrimaryPointerId;
    // Screen position (pixels).
    glm::vec2 position{0.0f};
    bool operator==(const PointerInput&) const = default;
};

class InputState {
public:
    // --- Platform side. ---
    // Screen size (pixels).
    void SetScreenSize(glm::vec2 pixels) { screenSize = pixels; }
    glm::vec2 ScreenSize() const { return screenSize; }
    void QueuePointerDown(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    void QueuePointerMove(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    void QueuePointerUp(glm::vec2 position, int32_t pointerId = kPrimaryPointerId);
    size_t QueuedCount() const { return queue.size(); }
    // Sees each frame's queued events, in arrival order, just before they are applied, and may put others
    // in their place: whatever enters the game (a window, a bot, a test) passes here once, so a recorder
    // keeps it and a replay feeds its own instead. Empty: no hook.
    using FrameInputHook = std::function<void(std::vector<PointerInput>& queued)>;
    void SetFrameInputHook(FrameInputHook hook) { frameInputHook = std::move(hook); }

    // --- Frame. ---
    // Called once at the start of each frame (by the UI event system): forgets last frame's went-down and
    // went-up marks, applies the queued events in arrival order, and returns the ones that count for
    // routing. A press of a pointer that is already held and a release of one that is not are dropped.
    // The list stays valid until the next BeginFrame (it is kept, so a frame with input allocates nothing).
    const std::vector<PointerInput>& BeginFrame();
    // Forgets every pointer and queued event (the window lost focus, the scene was torn down).
    void Reset();

    // --- Game side: this frame's state. ---
    // The pointer went down in this frame; also true for a press and release within the same frame.
    bool PointerWentDown(int32_t pointerId = kPrimaryPointerId) const;
    bool PointerWentUp(int32_t pointerId = kPrimaryPointerId) const;
    bool IsPointerHeld(int32_t pointerId = kPrimaryPointerId) const;
    // Last reported position of the pointer (pixels); zero for a pointer never seen.
    glm::vec2 PointerPosition(int32_t pointerId = kPrimaryPointerId) const;
    // Any pointer, primary or not, went down in this frame.
    bool AnyPointerWentDown() const;
    int32_t HeldPointerCount() const;

private:
    struct PointerState {
        int32_t pointerId = kPrimaryPointerId;
        glm::vec2 position{0.0f};
        bool isHeld = false;
        bool didGoDown = false;
        bool didGoUp = false;
    };
    PointerState* Find(int32_t pointerId);
    const PointerState* Find(int32_t pointerId) const;
    PointerState& FindOrAdd(int32_t pointerId);

    glm::vec2 screenSize = kDefaultScreenSize;
    std::vector<PointerInput> queue;
    std::vector<PointerInput> accepted;
    std::vector<PointerState> pointers;
    FrameInputHook frameInputHook;
};

}  // namespace engine
