/*
 * Builds the triangles that cover the visible part of an image, in screen pixels, and hands them
 * to the draw list. AppendDrawItems asks AppendVisibleTriangles for the shape, which is the whole
 * rectangle for a simple image and a part set by the fill amount otherwise. Straight fills cut the
 * rectangle directly. Radial fills go through AppendSector, which works in a unit square with y
 * pointing up and angles growing anticlockwise, then stretches the points to the rectangle.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// Two triangles sharing the diagonal from min to max; a quad without width or height adds nothing.
void AppendQuad(glm::vec2 min, glm::vec2 max, std::vector<glm::vec2>& out) {
    if (max.x - min.x <= 0.0f || max.y - min.y <= 0.0f)
        return;
    out.insert(out.end(), {min, {max.x, min.y}, max, min, max, {min.x, max.y}});
}

// Where a ray from `centre` at `degrees` leaves the unit square.
glm::vec2 ExitUnitSquare(glm::vec2 centre, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const glm::vec2 direction{std::cos(radians), std::sin(radians)};
    // The nearest side the ray heads for wins. Directions close to parallel with a side skip it,
    // which avoids dividing by nearly zero. From (0.5, 0.5) at 0 degrees, t is 0.5 and the exit is
    // (1, 0.5).
    float t = std::numeric_limits<float>::max();
    if (direction.x > kEpsilon)
        t = std::min(t, (1.0f - centre.x) / direction.x);
    if (direction.x < -kEpsilon)
        t = std::min(t, -centre.x / direction.x);
    if (direction.y > kEpsilon)
        t = std::min(t, (1.0f - centre.y) / direction.y);
    if (direction.y < -kEpsilon)
        t = std::min(t, -centre.y / direction.y);
    return centre + direction * std::max(t, 0.0f);
}

float WrapTo360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return wrapped;
}

// The part of the unit square swept from `startDegrees` by `sweepDegrees` (negative: clockwise) around
// `centre`, as a fan of triangles. Between two neighbouring fan points the square's edge is straight, so
// the fan covers the sector exactly.
void AppendSector(glm::vec2 centre, float startDegrees, float sweepDegrees, const UiRect& rect,
                  std::vector<glm::vec2>& out) {
    const float direction = sweepDegrees < 0.0f ? -1.0f : 1.0f;
    const float span = std::min(std::abs(sweepDegrees), 360.0f);
    // Room for the start, four corners and the end of the sweep.
    float offsets[6] = {0.0f};
    size_t count = 1;
    for (const glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{1, 0}, glm::vec2{1, 1}, glm::vec2{0, 1}}) {
        const glm::vec2 toCorner = corner - centre;
        // A corner that is the centre itself, as in a 90-degree fill, has no angle.
        if (glm::length(toCorner) < kEpsilon)
            continue;
        const float angle = std::atan2(toCorner.y, toCorner.x) * 180.0f / std::numbers::pi_v<float>;
        // Degrees travelled from the start in the sweep's own direction: a clockwise sweep from 90
        // reaches a corner at 45 after 45.
        const float along = WrapTo360((angle - startDegrees) * direction);
        if (along > 1e-4f && along < span - 1e-4f)
            offsets[count++] = along;
    }
    offsets[count++] = span;
    // At most six: a hand-rolled insertion sort (std::sort here trips GCC's bounds warning at -O2).
    for (size_t i = 1; i < count; ++i) {
        for (size_t k = i; k > 0 && offsets[k] < offsets[k - 1]; --k)
            std::swap(offsets[k], offsets[k - 1]);
    }
    const glm::vec2 size = rect.Size();
    auto toRect = [&](glm::vec2 unit) { return rect.min + unit * size; };
    glm::vec2 previous = ExitUnitSquare(centre, startDegrees);
    for (size_t i = 1; i < count; ++i) {
        const glm::vec2 next = ExitUnitSquare(centre, startDegrees + direction * offsets[i]);
        const glm::vec2 a = previous - centre;
        const glm::vec2 b = next - centre;
        // Points in line with the centre span no area, so their triangle is left out.
        if (std::abs(a.x * b.y - a.y * b.x) > kEpsilon) {
            out.insert(out.end(), {toRect(centre), toRect(previous), toRect(next)});
        }
        previous = next;
    }
}

}  // namespace

void Image::AppendVisibleTriangles(const UiRect& screenRect, std::vector<glm::vec2>& triangles) const {
    if (screenRect.Width() <= 0.0f || screenRect.Height() <= 0.0f)
        return;
    if (imageType == ImageType::Simple) {
        AppendQuad(screenRect.min, screenRect.max, triangles);
        return;
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Negated so that a NaN amount, which clamp passes through, draws nothing either.
    if (!(amount > 0.0f))
        return;
    const float turn = isFillClockwise ? -1.0f : 1.0f;
    // Radial fills are measured in the texture's square, as the art is drawn, then stretched to the rect.
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float width = screenRect.Width() * amount;
            if (fillOrigin == static_cast<int32_t>(OriginHorizontal::Right)) {
                AppendQuad({screenRect.max.x - width, screenRect.min.y}, screenRect.max, triangles);
            } else {
                AppendQuad(screenRect.min, {screenRect.min.x + width, screenRect.max.y}, triangles);
            }
            return;
        }
        case FillMethod::Vertical: {
            const float height = screenRect.Height() * amount;
            if (fillOrigin == static_cast<int32_t>(OriginVertical::Top)) {
                AppendQuad({screenRect.min.x, screenRect.max.y - height}, screenRect.max, triangles);
            } else {
                AppendQuad(screenRect.min, {screenRect.max.x, screenRect.min.y + height}, triangles);
            }
            return;
        }
        case FillMethod::Radial90: {
            // The corner it turns around, and the diagonal into the square from there.
            static constexpr glm::vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
            // An origin outside the table falls back to entry 0.
            const size_t origin = fillOrigin >= 0 && fillOrigin < 4 ? static_cast<size_t>(fillOrigin) : 0;
            // Backing off 45 degrees from the diagonal starts the sweep on one edge of the corner.
            // Origin 0 clockwise starts at 90 and, at amount 0.5, ends on the diagonal at 45.
            AppendSector(kCorners[origin], kInward[origin] - turn * 45.0f, turn * 90.0f * amount, screenRect,
                         triangles);
            return;
        }
        case FillMethod::Radial180: {
            static constexpr glm::vec2 kEdgeMiddles[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            const size_t origin = fillOrigin >= 0 && fillOrigin < 4 ? static_cast<size_t>(fillOrigin) : 0;
            // The same with a half turn: origin 0 clockwise starts at 180 and, at amount 0.5, ends
            // at 90, covering the left half.
            AppendSector(kEdgeMiddles[origin], kInward[origin] - turn * 90.0f, turn * 180.0f * amount,
                         screenRect, triangles);
            return;
        }
        case FillMethod::Radial360: {
            static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            const size_t origin = fillOrigin >= 0 && fillOrigin < 4 ? static_cast<size_t>(fillOrigin) : 0;
            AppendSector({0.5f, 0.5f}, kStart[origin], turn * 360.0f * amount, screenRect, triangles);
            return;
        }
    }
}

// Winding does not matter, as each triangle's area is taken as an absolute value; one or two
// leftover points are ignored.
float Image::TrianglesArea(const std::vector<glm::vec2>& triangles) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i + 1] - triangles[i];
        const glm::vec2 b = triangles[i + 2] - triangles[i];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

void Image::AppendDrawItems(const UiRect& screenRect, glm::vec2 /*scale*/, UiDrawList& list) const {
    if (!(color.w > 0.0f))
        return;
    // Added first so the triangles are built straight into the item's own list; an empty result
    // must therefore take it out again.
    UiDrawItem& item = list.Add(UiDrawKind::Image);
    AppendVisibleTriangles(screenRect, item.triangles);
    if (item.triangles.empty()) {
        list.RemoveLast();
        return;
    }
    // The full rectangle, even when the fill shows only part of it.
    item.rect = screenRect;
    item.color = color;
    item.sprite = sprite;
    item.source = &GetGameObject();
}

}  // namespace engine
