#pragma once
// The UI font baked at the sizes this screen needs, in Dear ImGui's font atlas, beside two shape masks
// the UI painter draws round things with (a disc and a ring). Sizes come in steps of a quarter: a text is
// drawn from the nearest baked size at or above its own, scaled down by at most that step, so big titles
// stay crisp and a resized window bakes only the new steps. The atlas is rebuilt between frames only.
//
// Needs no GPU: the GL side uploads the atlas whenever Generation() moves.

#include <cstdint>
#include <filesystem>
#include <set>

#include <imgui.h>

namespace engine {

struct AtlasRegion {
    ImVec2 uvMin{0.0f, 0.0f};
    ImVec2 uvMax{0.0f, 0.0f};
};

class FontSet {
public:
    // The atlas belongs to the ImGui context; `fontFile` is a TrueType file. A file that cannot be read
    // gives one error line and Dear ImGui's built-in font instead.
    FontSet(ImFontAtlas& atlas, std::filesystem::path fontFile);

    // The size (pixels) a text of `pixels` line height is drawn from.
    static float StepFor(float pixels);
    // Asks for text of `pixels` line height; the step is baked at the next Update.
    void Request(float pixels);
    // Rebuilds the atlas when new steps were asked for, or on the first call. True when it was rebuilt.
    // Not between ImGui::NewFrame and ImGui::Render: the atlas is locked then.
    bool Update();
    // The font baked at StepFor(pixels), or the nearest one baked; never null after the first Update.
    ImFont* FontFor(float pixels) const;
    // Changes with every rebuild.
    uint64_t Generation() const { return generation; }
    bool HasFontFile() const { return hasFontFile; }

    AtlasRegion Disc() const { return disc; }
    AtlasRegion Ring() const { return ring; }
    // Inner radius of the ring mask as a fraction of its outer radius.
    static constexpr float kRingInner = 0.74f;

private:
    void Build();
    void FillMask(int rectIndex, float innerFraction, AtlasRegion& region);

    ImFontAtlas& atlas;
    std::filesystem::path fontFile;
    bool hasFontFile = true;
    std::set<int32_t> steps;  // as step indices, see StepFor
    std::set<int32_t> built;
    uint64_t generation = 0;
    AtlasRegion disc;
    AtlasRegion ring;
};

}  // namespace engine
