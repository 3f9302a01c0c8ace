/*
 * Feeds SDL's input, focus and size changes into the game once per frame. OnFrameBegin empties the
 * event queue through HandleEvent, then ApplySizes passes the drawable size to the UI and the
 * cameras. Mouse, touch and keyboard share one primary pointer: whichever presses first holds it
 * until it releases, and further fingers get pointer ids of their own from 1. Dear ImGui gets
 * keys, text and mouse as well when it has a context. Losing focus ends held input and can stop
 * game time and sound.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <algorithm>

#include <SDL.h>
#include <imgui.h>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace engine {
namespace {

bool IsFingerKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_SPACE || code == SDL_SCANCODE_UP;
}

// One bit per key, Space 1 and Up 2, so heldFingerKeys is 3 with both down and the finger lifts
// only at 0.
uint32_t FingerKeyBit(SDL_Scancode code) {
    return code == SDL_SCANCODE_SPACE ? 1u : 2u;
}

// Dear ImGui needs a context before its IO may be asked for, so callers get null and skip it when
// there is none.
ImGuiIO* GuiInput() {
    return ImGui::GetCurrentContext() != nullptr ? &ImGui::GetIO() : nullptr;
}

}  // namespace

SdlPlatform::SdlPlatform(Runtime& owner, SdlWindow* sdlWindow, PlatformSettings platformSettings)
    : runtime(owner), window(sdlWindow), settings(platformSettings) {
    // Without a window no events are polled, and the sizes come from SetWindowSize.
    if (window != nullptr) {
        windowSize = window->WindowSize();
        drawableSize = window->DrawableSize();
    }
}

void SdlPlatform::SetWindowSize(glm::ivec2 newWindowSize, glm::ivec2 newDrawableSize) {
    // At least 1 in each direction, so the scaling below never divides by zero. With a window, the
    // next OnFrameBegin replaces these values by the window's own.
    windowSize = glm::max(newWindowSize, glm::ivec2(1));
    drawableSize = glm::max(newDrawableSize, glm::ivec2(1));
}

UiEventSystem* SdlPlatform::Ui() const {
    return runtime.GetSystem<UiEventSystem>();
}

// Window points become drawable pixels, and y turns from downward to upward. With an 800x600
// window and a 1600x1200 drawable, (100, 50) becomes (200, 1100).
glm::vec2 SdlPlatform::ToScreen(float x, float y) const {
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    return {x * scale.x, static_cast<float>(drawableSize.y) - y * scale.y};
}

// SDL reports touches as fractions of the window, from 0 to 1 with y downward, so the window size
// plays no part. On a 1600x1200 drawable, (0.25, 0.25) becomes (400, 900).
glm::vec2 SdlPlatform::TouchToScreen(float x, float y) const {
    return {x * static_cast<float>(drawableSize.x), (1.0f - y) * static_cast<float>(drawableSize.y)};
}

void SdlPlatform::OnFrameBegin() {
    if (window != nullptr) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            HandleEvent(event);
        // Read after the queue is empty, so this frame's events were converted with the sizes held
        // before.
        windowSize = window->WindowSize();
        drawableSize = window->DrawableSize();
    }
    // Also runs without a window, which is how sizes given to SetWindowSize reach the UI and the
    // cameras.
    ApplySizes();
}

void SdlPlatform::ApplySizes() {
    if (UiEventSystem* ui = Ui())
        ui->SetScreenSize(glm::vec2(drawableSize));
    // Every camera, active or not: one switched on later must not start with a stale aspect.
    for (Camera* camera : runtime.GetScene().FindAll<Camera>(true)) {
        if (camera->screenWidth != drawableSize.x || camera->screenHeight != drawableSize.y)
            camera->SetScreenSize(drawableSize.x, drawableSize.y);
    }
    // Listeners are called after the UI and the cameras have the new size, and only when it
    // differs from the last one announced.
    if (appliedSize != drawableSize) {
        appliedSize = drawableSize;
        Resized.Invoke(drawableSize);
    }
}

void SdlPlatform::PressPrimary(Holder holder, glm::vec2 position) {
    // The pointer is taken: a mouse press during a touch, for example, is ignored until the touch
    // lets go.
    if (primaryHolder != Holder::None)
        return;
    primaryHolder = holder;
    primaryPosition = position;
    if (UiEventSystem* ui = Ui())
        ui->PointerDown(position);
}

void SdlPlatform::MovePrimary(Holder holder, glm::vec2 position) {
    // Drops moves from an input that does not hold the pointer, such as a mouse hovering with no
    // button down, and moves that go nowhere.
    if (primaryHolder != holder || position == primaryPosition)
        return;
    primaryPosition = position;
    if (UiEventSystem* ui = Ui())
        ui->PointerMove(position);
}

// The release happens at the last known position, because a key release or a loss of focus brings
// none of its own. A caller that knows a newer position calls MovePrimary first.
void SdlPlatform::ReleasePrimary(Holder holder) {
    if (primaryHolder != holder)
        return;
    primaryHolder = Holder::None;
    if (UiEventSystem* ui = Ui())
        ui->PointerUp(primaryPosition);
}

void SdlPlatform::KeyFingerDown() {
    // Checked before the search, since PressPrimary would refuse the press anyway.
    if (primaryHolder != Holder::None)
        return;
    const KeyThumbPress press = FindKeyThumbPress(runtime.GetScene(), glm::vec2(drawableSize));
    // The press comes first because MovePrimary only listens to the holder. A reach of 0 leaves a
    // plain press at the centre.
    PressPrimary(Holder::Keyboard, press.centre);
    // Pushed forward as a thumb would: from the centre up to the rim, in the same frame.
    if (press.reach > 0.0f)
        MovePrimary(Holder::Keyboard, press.centre + glm::vec2(0.0f, press.reach));
}

void SdlPlatform::KeyFingerUp() {
    ReleasePrimary(Holder::Keyboard);
}

void SdlPlatform::PauseSound(bool isPausing) {
    if (auto* services = runtime.GetSystem<PlatformServices>())
        services->GetAudio().SetPaused(isPausing);
}

void SdlPlatform::OnFocusLost() {
    // A finger or button held while the window went away would otherwise stay down for ever.
    ReleasePrimary(primaryHolder);
    if (UiEventSystem* ui = Ui()) {
        // The map holds only pointer ids, so each finger is released where the UI last saw it.
        for (const auto& finger : extraFingers)
            ui->PointerUp(ui->Input().PointerPosition(finger.second), finger.second);
    }
    extraFingers.clear();
    // With the held state cleared here, a key-up or finger-up that arrives after focus returns
    // finds nothing to release and is ignored.
    heldFingerKeys = 0;
    isGuiHoldingMouse = false;
    // A second loss without a gain in between must not pass, or it would save the stopped scale of
    // 0 as the one to restore.
    if (settings.pausesWhenUnfocused && !isPaused) {
        isPaused = true;
        pausedTimeScale = Time::TimeScale();
        Time::SetTimeScale(0.0f);
        PauseSound(true);
    }
}

void SdlPlatform::OnFocusGained() {
    // Nothing to undo when the loss did not pause, as with pausesWhenUnfocused off.
    if (!isPaused)
        return;
    isPaused = false;
    PauseSound(false);
    // Whoever changed the scale meanwhile (a debug slider) keeps their value.
    if (Time::TimeScale() == 0.0f)
        Time::SetTimeScale(pausedTimeScale);
}

void SdlPlatform::HandleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const glm::vec2 position = TouchToScreen(finger.x, finger.y);
    // The finger id alone is not enough: primaryFinger keeps its old value after the release, and
    // SDL may use that id again.
    const bool isPrimary = primaryHolder == Holder::Touch && primaryFinger == finger.fingerId;
    UiEventSystem* ui = Ui();
    switch (event.type) {
        case SDL_FINGERDOWN:
            // A finger that lands while the mouse or a key holds the pointer becomes an extra one,
            // and stays so until it lifts, even if the primary pointer is freed meanwhile.
            if (primaryHolder == Holder::None) {
                primaryFinger = finger.fingerId;
                PressPrimary(Holder::Touch, position);
            } else if (ui != nullptr && !isPrimary && !extraFingers.contains(finger.fingerId)) {
                // The lowest pointer id no other finger holds.
                int32_t id = 1;
                // Searches again from 1 for each new finger, so freed ids are reused: with 1 and 2
                // held, lifting 1 gives the next finger 1, not 3.
                while (std::any_of(extraFingers.begin(), extraFingers.end(),
                                   [id](const auto& entry) { return entry.second == id; }))
                    ++id;
                extraFingers[finger.fingerId] = id;
                ui->PointerDown(position, id);
            }
            break;
        case SDL_FINGERMOTION:
            if (isPrimary) {
                MovePrimary(Holder::Touch, position);
            } else if (auto found = extraFingers.find(finger.fingerId); found != extraFingers.end() && ui) {
                ui->PointerMove(position, found->second);
            }
            break;
        case SDL_FINGERUP:
            if (isPrimary) {
                // A finger can lift away from its last reported motion; moving first makes the
                // release land where it really lifted.
                MovePrimary(Holder::Touch, position);
                ReleasePrimary(Holder::Touch);
            } else if (auto found = extraFingers.find(finger.fingerId); found != extraFingers.end()) {
                if (ui != nullptr)
                    ui->PointerUp(position, found->second);
                // Erased even without a UI, so the id becomes free again.
                extraFingers.erase(found);
            }
            break;
        default:
            break;
    }
}

void SdlPlatform::FeedGuiKey(const SDL_Event& event, bool isDown) {
    ImGuiIO* io = GuiInput();
    if (io == nullptr)
        return;
    static constexpr std::pair<ImGuiKey_, SDL_Scancode> kKeys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z}};
    // KeyMap tells Dear ImGui which entry of KeysDown stands for each of its keys. It is filled on
    // every key event, so a context created later is set up by its first key.
    for (const auto& [key, code] : kKeys)
        io->KeyMap[key] = code;
    const SDL_Scancode code = event.key.keysym.scancode;
    // The scancode indexes a fixed array, so one outside it is dropped.
    if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io->KeysDown)))
        io->KeysDown[code] = isDown;
    // Taken from the state sent with the event rather than from counting presses, so a modifier
    // pressed while another window had focus is still right.
    const Uint16 modifiers = event.key.keysym.mod;
    io->KeyShift = (modifiers & KMOD_SHIFT) != 0;
    io->KeyCtrl = (modifiers & KMOD_CTRL) != 0;
    io->KeyAlt = (modifiers & KMOD_ALT) != 0;
    io->KeySuper = (modifiers & KMOD_GUI) != 0;
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    ImGuiIO* io = GuiInput();
    switch (event.type) {
        case SDL_QUIT:
            isQuitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                OnFocusLost();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                OnFocusGained();
            break;
        case SDL_KEYDOWN: {
            // Dear ImGui gets every key, also those the game acts on below.
            FeedGuiKey(event, true);
            const SDL_Scancode code = event.key.keysym.scancode;
            if (code == SDL_SCANCODE_ESCAPE) {
                isQuitRequested = true;
            } else if (code == SDL_SCANCODE_F1 && event.key.repeat == 0) {
                DebugMenuRequested.Invoke();
            } else if (IsFingerKey(code) && event.key.repeat == 0 &&
                       !(io != nullptr && io->WantCaptureKeyboard)) {
                // Only the first of the two keys presses the finger; the second just adds its bit.
                // Key repeats were filtered out above, and so were presses while Dear ImGui wants
                // the keyboard.
                const bool wasHeld = heldFingerKeys != 0;
                heldFingerKeys |= static_cast<int32_t>(FingerKeyBit(code));
                if (!wasHeld)
                    KeyFingerDown();
            }
            break;
        }
        case SDL_KEYUP: {
            FeedGuiKey(event, false);
            const SDL_Scancode code = event.key.keysym.scancode;
            // Unlike the press, the release does not ask whether Dear ImGui wants the keyboard;
            // otherwise a finger pressed before a text field took focus would stay down.
            if (IsFingerKey(code) && heldFingerKeys != 0) {
                heldFingerKeys &= ~static_cast<int32_t>(FingerKeyBit(code));
                if (heldFingerKeys == 0)
                    KeyFingerUp();
            }
            break;
        }
        case SDL_TEXTINPUT:
            if (io != nullptr)
                io->AddInputCharactersUTF8(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            // Touch screens also report their touches as a mouse; the touch events carry them.
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            if (io != nullptr) {
                const glm::vec2 scale =
                    glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
                // Scaled to drawable pixels like the game's position, but y keeps pointing down,
                // as Dear ImGui expects.
                io->MousePos = ImVec2(static_cast<float>(event.motion.x) * scale.x,
                                      static_cast<float>(event.motion.y) * scale.y);
            }
            // Has an effect only while the mouse holds the pointer, so this is a drag, not a
            // hover.
            MovePrimary(Holder::Mouse,
                        ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool isDown = event.type == SDL_MOUSEBUTTONDOWN;
            const glm::vec2 position =
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (io != nullptr) {
                const glm::vec2 scale =
                    glm::vec2(drawableSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
                io->MousePos = ImVec2(static_cast<float>(event.button.x) * scale.x,
                                      static_cast<float>(event.button.y) * scale.y);
                // SDL numbers the buttons left, middle, right, while Dear ImGui wants left 0,
                // right 1, middle 2.
                const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                             : 2;
                io->MouseDown[button] = isDown;
            }
            // Only the left button acts as a finger; the others have reached Dear ImGui above and
            // stop here.
            if (event.button.button != SDL_BUTTON_LEFT)
                break;
            if (isDown) {
                // A press over one of Dear ImGui's windows belongs to that window.
                isGuiHoldingMouse = io != nullptr && io->WantCaptureMouse;
                if (!isGuiHoldingMouse)
                    PressPrimary(Holder::Mouse, position);
            } else {
                isGuiHoldingMouse = false;
                // Brings the pointer to the release point before lifting it. If the press went to
                // Dear ImGui or another input holds the pointer, both calls do nothing.
                MovePrimary(Holder::Mouse, position);
                ReleasePrimary(Holder::Mouse);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            // Added up, as several wheel events can arrive in one frame; Dear ImGui resets the sum
            // itself.
            if (io != nullptr)
                io->MouseWheel += static_cast<float>(event.wheel.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleTouch(event);
            break;
        default:
            break;
    }
}

}  // namespace engine
