#pragma once
// The immediate-mode GUI that components draw on in their OnGuiPass: buttons at a fixed rectangle, and
// labels placed by an automatic layout that stacks them from the top-left corner of the screen, side by
// side inside a horizontal group. Everything is in screen pixels from the top-left corner, y down.
//
// A runtime that draws holds one in its GuiHost system; the windowed game puts a Dear ImGui one there, and
// tests a RecordingGui they press and read:
//
//   if (engine::ImmediateGui* gui = engine::ImmediateGui::Current()) {
//       if (gui->Button({gui->ScreenWidth() - 63.0f, 0.0f, 63.0f, 63.0f}, ImmediateGui::BlackTexture()))
//           isOpened = !isOpened;
//   }
//
// Call-order rules: BeginHorizontal and EndHorizontal come in pairs within one pass; a pass left with an
// open group closes it when it ends. Outside a pass (BeginPass .. EndPass) nothing is drawn or pressed.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/system.h"

namespace engine {

class Runtime;

// A rectangle in screen pixels: its top-left corner, then its size.
struct GuiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

// Offsets of a style's rectangles, pixels on each side.
struct GuiOffsets {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    bool operator==(const GuiOffsets&) const = default;
};

// How a label looks. margin: room kept around it in the layout; padding: room between its edge and its
// text; overflow: how far its backing reaches past its rectangle; border: the part of a backing picture
// that is not stretched (kept for styles with a picture; the plain backing has none).
struct GuiStyle {
    // Line height of the text (pixels); 0 takes the GUI's default size.
    int32_t fontSize = 0;
    GuiOffsets margin;
    GuiOffsets border;
    GuiOffsets padding;
    GuiOffsets overflow;
    glm::vec4 textColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool operator==(const GuiStyle&) const = default;
};

// A size the layout must give an item instead of the size of its content.
struct GuiLayoutOption {
    enum class Kind : int32_t { FixedWidth = 0, FixedHeight = 1 };
    Kind kind = Kind::FixedWidth;
    float value = 0.0f;  // pixels
    static GuiLayoutOption Width(float pixels) { return {Kind::FixedWidth, pixels}; }
    static GuiLayoutOption Height(float pixels) { return {Kind::FixedHeight, pixels}; }
    bool operator==(const GuiLayoutOption&) const = default;
};

// The plain textures the GUI always has.
enum class GuiTexture : int32_t { Black = 0, White = 1 };

class ImmediateGui {
public:
    // Text drawn at fontSize 0.
    static constexpr int32_t kDefaultFontSize = 16;

    virtual ~ImmediateGui() = default;

    // The current runtime's GUI, or null (a headless run, or no runtime).
    static ImmediateGui* Current();

    // The engine's plain black texture.
    static GuiTexture BlackTexture() { return GuiTexture::Black; }
    // A copy of the skin's label style, to change and pass to Label.
    static GuiStyle LabelStyle();

    float ScreenWidth() const { return screenSize.x; }
    float ScreenHeight() const { return screenSize.y; }

    // Draws `texture` over `rect`; true when a pointer went down inside it in this pass.
    bool Button(const GuiRect& rect, GuiTexture texture);
    void BeginHorizontal();
    void EndHorizontal();
    // The next place of the layout, `options` fixing its width or height (the last of a kind wins);
    // unfixed sides fit the text and the padding.
    void Label(std::string_view text, const GuiStyle& style, std::span<const GuiLayoutOption> options = {});

    // One pass: the screen's size (pixels) and where pointers went down in it (pixels from the top-left).
    void BeginPass(glm::vec2 screenPixels, std::vector<glm::vec2> presses);
    void EndPass();
    bool IsInPass() const { return isInPass; }

    // Whether a button of the last finished pass covers `pixelsFromTopLeft`: a press there belongs to the
    // GUI, so the game's UI underneath must not take it too.
    bool CoversPoint(glm::vec2 pixelsFromTopLeft) const;
    // The same for a point in the UI's screen space (pixels from the bottom-left).
    bool CoversScreenPoint(glm::vec2 pixelsFromBottomLeft) const;

    // The host calls these around the components' pass; an implementation gathers its own screen size and
    // presses here, and calls BeginPass / EndPass.
    virtual void OnHostBegin() = 0;
    virtual void OnHostEnd() { EndPass(); }

protected:
    // Size of `text` drawn at `fontSize` pixels.
    virtual glm::vec2 MeasureText(std::string_view text, float fontSize) const = 0;
    virtual void PaintTexture(const GuiRect& rect, GuiTexture texture) = 0;
    // `rect` is the label's place; the text sits inside its padding.
    virtual void PaintLabel(const GuiRect& rect, std::string_view text, const GuiStyle& style) = 0;

private:
    struct Group {
        bool isHorizontal = false;
        glm::vec2 origin{0.0f};
        // Extent of what the group holds so far, margins included.
        glm::vec2 size{0.0f};
    };
    // Reserves an item of `size` with `margin` in the innermost group; its rectangle without the margin.
    GuiRect Place(glm::vec2 size, const GuiOffsets& margin);
    // Closes the innermost group into its parent.
    void CloseGroup();

    glm::vec2 screenSize{0.0f};
    std::vector<glm::vec2> passPresses;
    std::vector<GuiRect> passButtons;
    std::vector<GuiRect> lastPassButtons;
    std::vector<Group> groups;
    bool isInPass = false;
};

// The runtime's slot for its immediate-mode GUI, run around the components' GUI pass. Add it while
// setting the runtime up:
//   engine::GuiHost::Install(runtime).Use<engine::ImGuiImmediateGui>(renderer);
class GuiHost final : public System {
public:
    // The runtime's host, added if it has none.
    static GuiHost& Install(Runtime& runtime);

    // Replaces the GUI with a new T built from `args`.
    template <class T, class... Args>
    T& Use(Args&&... args) {
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *created;
        gui = std::move(created);
        return raw;
    }
    ImmediateGui* Gui() const { return gui.get(); }

    void OnGuiBegin() override;
    void OnDraw() override;

private:
    std::unique_ptr<ImmediateGui> gui;
};

}  // namespace engine
