#include "engine/gl/font_set.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kSmallestStep = 8.0f;
constexpr float kStepRatio = 1.25f;
// Beyond this, glyphs are scaled up instead: a bigger bake costs more atlas than it gains.
constexpr int32_t kLargestStepIndex = 16;  // about 284 px
constexpr int kMaskSize = 256;
// The size Dear ImGui's own windows use (the first font baked is its default).
constexpr float kGuiTextSize = 18.0f;

// Latin with its accents, and the punctuation names and messages may use (dashes, quotes, ellipsis, euro).
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x2027, 0x20AC, 0x20AC, 0};

int32_t StepIndex(float pixels) {
    if (!(pixels > kSmallestStep))
        return 0;
    const auto index =
        static_cast<int32_t>(std::ceil(std::log(pixels / kSmallestStep) / std::log(kStepRatio) - 1e-4));
    return std::clamp(index, 0, kLargestStepIndex);
}

float StepPixels(int32_t index) {
    return std::round(kSmallestStep * std::pow(kStepRatio, static_cast<float>(index)));
}

}  // namespace

FontSet::FontSet(ImFontAtlas& atlas, std::filesystem::path file) : atlas(atlas), fontFile(std::move(file)) {
    std::ifstream probe(fontFile, std::ios::binary);
    if (!probe) {
        Log::Error("UI font " + fontFile.string() + " cannot be read; the UI uses the built-in font");
        hasFontFile = false;
    }
    steps.insert(StepIndex(kGuiTextSize));
}

float FontSet::StepFor(float pixels) {
    return StepPixels(StepIndex(pixels));
}

void FontSet::Request(float pixels) {
    steps.insert(StepIndex(pixels));
}

bool FontSet::Update() {
    if (generation > 0 && steps == built)
        return false;
    Build();
    return true;
}

void FontSet::Build() {
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    atlas.TexDesiredWidth = 4096;
    // The GUI text size first: Dear ImGui's windows take the first font.
    std::vector<int32_t> order(steps.begin(), steps.end());
    std::stable_partition(order.begin(), order.end(),
                          [](int32_t index) { return index == StepIndex(kGuiTextSize); });
    for (int32_t index : order) {
        ImFontConfig config;
        const float pixels = StepPixels(index);
        config.SizePixels = pixels;
        // Big glyphs need no sub-pixel copies; small ones read better with them.
        config.OversampleH = pixels < 40.0f ? 2 : 1;
        config.OversampleV = 1;
        if (hasFontFile) {
            atlas.AddFontFromFileTTF(fontFile.string().c_str(), pixels, &config, kGlyphRanges);
        } else {
            atlas.AddFontDefault(&config);
        }
    }
    const int discRect = atlas.AddCustomRectRegular(kMaskSize, kMaskSize);
    const int ringRect = atlas.AddCustomRectRegular(kMaskSize, kMaskSize);
    atlas.Build();
    FillMask(discRect, 0.0f, disc);
    FillMask(ringRect, kRingInner, ring);
    built = steps;
    ++generation;
}

void FontSet::FillMask(int rectIndex, float innerFraction, AtlasRegion& region) {
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(rectIndex);
    // Edges one texel soft, so scaled masks stay smooth.
    const float outer = kMaskSize * 0.5f - 1.0f;
    const float inner = outer * innerFraction;
    for (int y = 0; y < rect->Height; ++y) {
        for (int x = 0; x < rect->Width; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kMaskSize * 0.5f;
            const float dy = static_cast<float>(y) + 0.5f - kMaskSize * 0.5f;
            const float distance = std::sqrt(dx * dx + dy * dy);
            float alpha = std::clamp(outer - distance + 0.5f, 0.0f, 1.0f);
            if (innerFraction > 0.0f)
                alpha = std::min(alpha, std::clamp(distance - inner + 0.5f, 0.0f, 1.0f));
            pixels[(rect->Y + y) * width + rect->X + x] = static_cast<unsigned char>(alpha * 255.0f + 0.5f);
        }
    }
    atlas.CalcCustomRectUV(rect, &region.uvMin, &region.uvMax);
}

ImFont* FontSet::FontFor(float pixels) const {
    if (atlas.Fonts.empty())
        return nullptr;
    const float wanted = StepFor(pixels);
    ImFont* best = atlas.Fonts[0];
    float bestDistance = std::abs(best->FontSize - wanted);
    for (ImFont* font : atlas.Fonts) {
        const float distance = std::abs(font->FontSize - wanted);
        if (distance < bestDistance) {
            best = font;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace engine
