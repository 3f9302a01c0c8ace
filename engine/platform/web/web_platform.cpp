/*
 * Turns queued browser events into pointer calls on the UI system, input for Dear ImGui and pauses
 * of the game's time. Queue collects events between frames, and OnFrameBegin routes the batch by
 * kind, then passes the canvas size to the UI and the cameras. Mouse, first finger and keys
 * compete for one primary pointer: whoever presses first holds it until release, and moves or
 * releases from the others are ignored. Further fingers get pointers of their own. A press that
 * Dear ImGui claims does not reach the game's UI.
 */
#include "engine/platform/web/web_platform.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
namespace {

// Space and the Up arrow, one bit each, so either held keeps the finger down.
int32_t FingerKeyBit(const std::string& code) {
    // The bits combine in heldFingerKeys; 0 marks a key that is no finger.
    if (code == "Space")
        return 1;
    if (code == "ArrowUp")
        return 2;
    return 0;
}

// Null while no Dear ImGui context exists, so callers check it before use.
ImGuiIO* GuiInput() {
    return ImGui::GetCurrentContext() != nullptr ? &ImGui::GetIO() : nullptr;
}

}  // namespace

void WebPlatform::SetCanvasSize(glm::vec2 newCssSize, glm::ivec2 pixelSize) {
    // At least 1 on each axis, because ToScreen and ToPage divide by these sizes.
    cssSize = glm::max(newCssSize, glm::vec2(1.0f));
    drawableSize = glm::max(pixelSize, glm::ivec2(1));
}

void WebPlatform::Queue(BrowserEvent event) {
    if (event.kind == BrowserEventKind::Hidden || event.kind == BrowserEventKind::Shown)
        PauseSound(event.kind == BrowserEventKind::Hidden);
    // Stays set when Shown follows in the same batch; only TakeWasHidden clears it.
    wasHidden = wasHidden || event.kind == BrowserEventKind::Hidden;
    pending.push_back(std::move(event));
}

void WebPlatform::PauseSound(bool isPausing) {
    if (auto* services = runtime.GetSystem<PlatformServices>())
        services->GetAudio().SetPaused(isPausing);
}

bool WebPlatform::TakeWasHidden() {
    const bool was = wasHidden;
    wasHidden = false;
    return was;
}

// Looked up at each use, and null when the runtime has no such system.
UiEventSystem* WebPlatform::Ui() const {
    return runtime.GetSystem<UiEventSystem>();
}

glm::vec2 WebPlatform::ToScreen(float x, float y) const {
    const glm::vec2 scale = glm::vec2(drawableSize) / cssSize;
    // The page counts y downwards, the engine upwards. With a 390x844 canvas drawn at 780x1688,
    // the page's (100, 44) becomes (200, 1688 - 88) = (200, 1600), and ToPage turns that back into
    // (100, 44).
    return {x * scale.x, static_cast<float>(drawableSize.y) - y * scale.y};
}

glm::vec2 WebPlatform::ToPage(glm::vec2 screen) const {
    const glm::vec2 scale = cssSize / glm::vec2(drawableSize);
    return {screen.x * scale.x, (static_cast<float>(drawableSize.y) - screen.y) * scale.y};
}

void WebPlatform::OnFrameBegin() {
    // Handling an event may queue none, but a handler elsewhere could; take the batch first.
    std::vector<BrowserEvent> batch;
    batch.swap(pending);
    for (const BrowserEvent& event : batch)
        HandleEvent(event);
    // The emptied vector goes back to pending to reuse its memory, unless events arrived during
    // the handling; those stay queued for the next frame.
    batch.clear();
    if (pending.empty())
        pending.swap(batch);
    ApplySizes();
}

void WebPlatform::ApplySizes() {
    if (UiEventSystem* ui = Ui())
        ui->SetScreenSize(glm::vec2(drawableSize));
    // Every camera, active or not: one switched on later must not start with a stale aspect.
    for (Camera* camera : runtime.GetScene().FindAll<Camera>(true)) {
        if (camera->screenWidth != drawableSize.x || camera->screenHeight != drawableSize.y)
            camera->SetScreenSize(drawableSize.x, drawableSize.y);
    }
    // appliedSize starts at 0x0 and a drawable is at least 1x1, so the first frame raises Resized
    // too.
    if (appliedSize != drawableSize) {
        appliedSize = drawableSize;
        Resized.Invoke(drawableSize);
    }
}

void WebPlatform::FeedGuiPointer(glm::vec2 cssPosition, bool isDown) {
    ImGuiIO* io = GuiInput();
    if (io == nullptr)
        return;
    // Dear ImGui also counts from the top-left corner, so the position is scaled but not flipped:
    // at scale 2, a page y of 44 becomes 88.
    const glm::vec2 scale = glm::vec2(drawableSize) / cssSize;
    io->MousePos = ImVec2(cssPosition.x * scale.x, cssPosition.y * scale.y);
    io->MouseDown[0] = isDown;
}

void WebPlatform::PressPrimary(Holder holder, glm::vec2 position) {
    if (primaryHolder != Holder::None)
        return;
    primaryHolder = holder;
    primaryPosition = position;
    if (UiEventSystem* ui = Ui())
        ui->PointerDown(position);
}

void WebPlatform::MovePrimary(Holder holder, glm::vec2 position) {
    if (primaryHolder != holder || position == primaryPosition)
        return;
    primaryPosition = position;
    if (UiEventSystem* ui = Ui())
        ui->PointerMove(position);
}

void WebPlatform::ReleasePrimary(Holder holder) {
    // OnHidden passes whatever holder there is, possibly None. Without the second test that would
    // match and send a PointerUp for a pointer nobody pressed.
    if (primaryHolder != holder || holder == Holder::None)
        return;
    primaryHolder = Holder::None;
    // The release happens at the last known position, so callers with a newer one call MovePrimary
    // first.
    if (UiEventSystem* ui = Ui())
        ui->PointerUp(primaryPosition);
}

void WebPlatform::HandleTouch(const BrowserEvent& event) {
    const glm::vec2 position = ToScreen(event.x, event.y);
    // Both tests are needed, as primaryFinger keeps its old value after the release.
    const bool isPrimary = primaryHolder == Holder::Touch && primaryFinger == event.id;
    UiEventSystem* ui = Ui();
    ImGuiIO* io = GuiInput();
    switch (event.kind) {
        case BrowserEventKind::TouchStart:
            // Any holder counts: a finger that lands while the mouse or a key holds the primary
            // pointer becomes an extra one.
            if (primaryHolder == Holder::None) {
                FeedGuiPointer({event.x, event.y}, true);
                // A finger on one of Dear ImGui's windows (the debug panel) belongs to that window.
                isGuiHoldingPointer = io != nullptr && io->WantCaptureMouse;
                if (isGuiHoldingPointer)
                    break;
                primaryFinger = event.id;
                PressPrimary(Holder::Touch, position);
            } else if (ui != nullptr && !isPrimary && !extraFingers.contains(event.id)) {
                // The lowest pointer id no other finger holds.
                int32_t id = 1;
                // With pointers 1 and 3 held, a new finger gets 2. An id is free again once its
                // finger lifts.
                while (std::any_of(extraFingers.begin(), extraFingers.end(),
                                   [id](const auto& entry) { return entry.second == id; }))
                    ++id;
                extraFingers[event.id] = id;
                ui->PointerDown(position, id);
            }
            break;
        case BrowserEventKind::TouchMove:
            if (isPrimary) {
                FeedGuiPointer({event.x, event.y}, true);
                MovePrimary(Holder::Touch, position);
            } else if (auto found = extraFingers.find(event.id); found != extraFingers.end() && ui) {
                ui->PointerMove(position, found->second);
            } else if (isGuiHoldingPointer) {
                FeedGuiPointer({event.x, event.y}, true);
            }
            break;
        case BrowserEventKind::TouchEnd:
            if (isPrimary) {
                FeedGuiPointer({event.x, event.y}, false);
                // Moves first, so that the release lands where the finger lifted and not where it
                // last reported a move.
                MovePrimary(Holder::Touch, position);
                ReleasePrimary(Holder::Touch);
            } else if (auto found = extraFingers.find(event.id); found != extraFingers.end()) {
                if (ui != nullptr)
                    ui->PointerUp(position, found->second);
                extraFingers.erase(found);
            } else if (isGuiHoldingPointer && primaryHolder == Holder::None) {
                FeedGuiPointer({event.x, event.y}, false);
                isGuiHoldingPointer = false;
            }
            break;
        default:
            break;
    }
}

void WebPlatform::HandleMouse(const BrowserEvent& event) {
    const glm::vec2 position = ToScreen(event.x, event.y);
    ImGuiIO* io = GuiInput();
    const bool isLeft = event.id == 0;
    switch (event.kind) {
        case BrowserEventKind::MouseMove:
            // The button state is passed back unchanged, so plain hovering does not count as a
            // press.
            FeedGuiPointer({event.x, event.y}, io != nullptr && io->MouseDown[0]);
            MovePrimary(Holder::Mouse, position);
            break;
        case BrowserEventKind::MouseDown:
            if (!isLeft)
                break;
            FeedGuiPointer({event.x, event.y}, true);
            isGuiHoldingPointer = io != nullptr && io->WantCaptureMouse;
            if (!isGuiHoldingPointer)
                PressPrimary(Holder::Mouse, position);
            break;
        case BrowserEventKind::MouseUp:
            if (!isLeft)
                break;
            // Dear ImGui hears each left release. The primary release below does nothing if the
            // press went to one of its windows.
            FeedGuiPointer({event.x, event.y}, false);
            isGuiHoldingPointer = false;
            MovePrimary(Holder::Mouse, position);
            ReleasePrimary(Holder::Mouse);
            break;
        case BrowserEventKind::Wheel:
            if (io != nullptr)
                io->MouseWheel += event.wheel;
            break;
        default:
            break;
    }
}

void WebPlatform::KeyFingerDown() {
    // A key pressed while another pointer is held is not made up for later: hold a finger, press
    // Space, lift the finger, and nothing is pressed until the keys are let go and one is pressed
    // again.
    if (primaryHolder != Holder::None)
        return;
    // With centre (195, 200) and reach 60, the pointer goes down at (195, 200) and moves to (195,
    // 260).
    const KeyThumbPress press = FindKeyThumbPress(runtime.GetScene(), glm::vec2(drawableSize));
    PressPrimary(Holder::Keyboard, press.centre);
    // Pushed forward as a thumb would: from the centre up to the rim, in the same frame.
    if (press.reach > 0.0f)
        MovePrimary(Holder::Keyboard, press.centre + glm::vec2(0.0f, press.reach));
}

void WebPlatform::HandleKey(const BrowserEvent& event) {
    const int32_t bit = FingerKeyBit(event.code);
    if (event.kind == BrowserEventKind::KeyDown) {
        // Auto-repeat would otherwise raise DebugMenuRequested over and over while F1 is held.
        if (event.isRepeat)
            return;
        if (event.code == "F1") {
            DebugMenuRequested.Invoke();
            return;
        }
        ImGuiIO* io = GuiInput();
        if (bit == 0 || (io != nullptr && io->WantCaptureKeyboard))
            return;
        // Only the first key presses and only the last one releases. Space gives 1, adding Up
        // gives 3, letting go of Space leaves 2 with the finger still down, and letting go of Up
        // gives 0 and the release.
        const bool wasHeld = heldFingerKeys != 0;
        heldFingerKeys |= bit;
        if (!wasHeld)
            KeyFingerDown();
        return;
    }
    // Does not ask whether Dear ImGui wants the keyboard: if it took the focus after the press,
    // the finger must still come up.
    if (bit != 0 && heldFingerKeys != 0) {
        heldFingerKeys &= ~bit;
        if (heldFingerKeys == 0)
            ReleasePrimary(Holder::Keyboard);
    }
}

void WebPlatform::OnHidden() {
    // A finger held while the page went away never gets its release: let every one go now.
    ReleasePrimary(primaryHolder);
    // Only the primary position is stored here, so each extra finger is lifted where the UI last
    // saw it.
    if (UiEventSystem* ui = Ui()) {
        for (const auto& finger : extraFingers)
            ui->PointerUp(ui->Input().PointerPosition(finger.second), finger.second);
    }
    extraFingers.clear();
    heldFingerKeys = 0;
    isGuiHoldingPointer = false;
    // A point outside the canvas, so that no window stays hovered.
    FeedGuiPointer(glm::vec2(-1.0f), false);
    // A second Hidden must not save the scale again: it would store the 0 set here, and the game
    // would stay stopped after the return.
    if (!isPaused) {
        isPaused = true;
        pausedTimeScale = Time::TimeScale();
        Time::SetTimeScale(0.0f);
    }
}

void WebPlatform::OnShown() {
    if (!isPaused)
        return;
    isPaused = false;
    // Whoever changed the scale meanwhile (a debug slider) keeps their value.
    if (Time::TimeScale() == 0.0f)
        Time::SetTimeScale(pausedTimeScale);
}

// Handles one event at once. Pausing the sound and noting wasHidden happen in Queue, so a Hidden
// given straight to this method does neither.
void WebPlatform::HandleEvent(const BrowserEvent& event) {
    switch (event.kind) {
        case BrowserEventKind::TouchStart:
        case BrowserEventKind::TouchMove:
        case BrowserEventKind::TouchEnd:
            HandleTouch(event);
            break;
        case BrowserEventKind::MouseDown:
        case BrowserEventKind::MouseMove:
        case BrowserEventKind::MouseUp:
        case BrowserEventKind::Wheel:
            HandleMouse(event);
            break;
        case BrowserEventKind::KeyDown:
        case BrowserEventKind::KeyUp:
            HandleKey(event);
            break;
        case BrowserEventKind::Hidden:
            OnHidden();
            break;
        case BrowserEventKind::Shown:
            OnShown();
            break;
    }
}

}  // namespace engine
