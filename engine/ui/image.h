#pragma once
// A coloured, optionally textured rectangle; filled images show only a part of it, cut horizontally,
// vertically or by a sweep around a corner, an edge's middle or the centre (progress bars and dials).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_COMPONENT("Image")
public:
    enum class ImageType : int32_t { Simple = 0, Filled = 1 };
    enum class FillMethod : int32_t {
        Horizontal = 0,
        Vertical = 1,
        Radial90 = 2,
        Radial180 = 3,
        Radial360 = 4
    };
    // fillOrigin values, per fill method.
    enum class OriginHorizontal : int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : int32_t { Bottom = 0, Top = 1 };
    enum class Origin90 : int32_t { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 : int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    // Resource name of the texture; empty draws the plain colour.
    std::string sprite;
    // Not "type": scene files use that key for the component type.
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Shown fraction of a filled image, 0 to 1 (clamped when drawn).
    float fillAmount = 1.0f;
    // Where the fill starts: one of the origin enumerations above, by fill method.
    int32_t fillOrigin = 0;
    // Radial fills sweep clockwise (else counter-clockwise).
    bool isFillClockwise = true;

    void Reflect(FieldVisitor& visitor) override {
        Graphic::Reflect(visitor);
        visitor.Field("sprite", sprite);
        visitor.Field("imageType", imageType);
        visitor.Field("fillMethod", fillMethod);
        visitor.Field("fillAmount", fillAmount);
        visitor.Field("fillOrigin", fillOrigin);
        visitor.Field("isFillClockwise", isFillClockwise);
    }

    // The visible part of a rectangle of `screenRect` as triangles (three corners each, pixels), after the
    // fill; appended to `triangles`. Nothing for an empty fill.
    void AppendVisibleTriangles(const UiRect& screenRect, std::vector<glm::vec2>& triangles) const;
    // Area of those triangles (square pixels): what a fill actually shows.
    static float TrianglesArea(const std::vector<glm::vec2>& triangles);

    void AppendDrawItems(const UiRect& screenRect, glm::vec2 scale, UiDrawList& list) const override;
};

}  // namespace engine
