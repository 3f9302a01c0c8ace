/*
 * Draws the annotations of a level picture with ImGui: view fans, heat squares with their legend,
 * names, rings and a scale bar. Each pass starts in OnGuiPass, which calls the drawing methods in
 * order from the lowest layer to the highest. World positions become pixels through Project, and
 * sizes that must follow the level's scale come from PixelsPerMetre. Text goes through Painter,
 * which picks the font and adds the rim.
 */
#include "app/preview_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include <imgui.h>

#include "engine/gl/font_set.h"
#include "engine/render/camera.h"

namespace app {
namespace {

// Text heights in pixels. Row steps, label lift and the legend's height are multiples of
// kLabelPixels, so they follow a change to it; the legend's width is a fixed number and does not.
constexpr float kLabelPixels = 22.0f;
constexpr float kTitlePixels = 30.0f;
const glm::vec4 kOutline{0.05f, 0.05f, 0.08f, 0.9f};

ImU32 Colour(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

glm::vec4 WithAlpha(glm::vec4 c, float alpha) {
    c.w = alpha;
    return c;
}

// Blends alpha along with the colour. The clamp keeps a t outside 0 to 1 at the nearer end instead
// of running past it.
glm::vec4 Ramp(const glm::vec4& cold, const glm::vec4& hot, float t) {
    return cold + (hot - cold) * std::clamp(t, 0.0f, 1.0f);
}

const glm::vec4 kStoneCold{1.0f, 0.92f, 0.0f, 0.9f};
const glm::vec4 kBlockedCold{0.6f, 0.9f, 1.0f, 0.7f};
const glm::vec4 kBlockedHot{0.25f, 0.2f, 0.9f, 0.8f};

// Holds a reference to ImGui's draw list of the current frame, so each drawing method makes a new
// one through PainterOf and none is kept between passes.
struct Painter {
    ImDrawList& list;
    engine::FontSet* fonts;

    ImFont* Font(float pixels) const {
        if (fonts == nullptr)
            return ImGui::GetFont();
        // The size is requested before it is looked up, on each use, so a caller need not register
        // its sizes beforehand. Without a font set, ImGui's current font is drawn at the asked
        // size.
        fonts->Request(pixels);
        return fonts->FontFor(pixels);
    }
    // The wrap width of 0 turns wrapping off, so the result is the natural width of the text. It
    // takes the same font and size as Text, which is what makes centring and right alignment come
    // out exact.
    ImVec2 Measure(const std::string& text, float pixels) const {
        return Font(pixels)->CalcTextSizeA(pixels, 1e6f, 0.0f, text.c_str());
    }
    // White (or `colour`) text with a dark rim, so it reads on the ground, the track and the fans.
    void Text(ImVec2 at, const std::string& text, float pixels, const glm::vec4& colour) const {
        ImFont* font = Font(pixels);
        for (const ImVec2 offset : {ImVec2(-1.5f, 0), ImVec2(1.5f, 0), ImVec2(0, -1.5f), ImVec2(0, 1.5f)})
            list.AddText(font, pixels, ImVec2(at.x + offset.x, at.y + offset.y), Colour(kOutline),
                         text.c_str());
        // Drawn last, so the coloured letters cover the middle of the four shifted dark copies and
        // leave only a rim of 1.5 pixels.
        list.AddText(font, pixels, at, Colour(colour), text.c_str());
    }
    void CentredText(ImVec2 centre, const std::string& text, float pixels, const glm::vec4& colour) const {
        const ImVec2 size = Measure(text, pixels);
        Text(ImVec2(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f), text, pixels, colour);
    }
};

Painter PainterOf(engine::FontSet* fonts) {
    return Painter{*ImGui::GetForegroundDrawList(), fonts};
}

}  // namespace

namespace {

// Where a world point lands in the picture (pixels from the top-left corner).
ImVec2 Project(const engine::Camera& camera, glm::ivec2 screen, const glm::vec3& world) {
    const glm::vec3 viewport = camera.WorldToViewportPoint(world);
    // The viewport's y grows upwards and the picture's downwards, hence the flip: viewport (0.25,
    // 0.75) on an 800 by 600 picture gives pixel (200, 150). Depth is dropped, so a point is not
    // rejected for lying behind the camera or outside the picture.
    return {viewport.x * static_cast<float>(screen.x), (1.0f - viewport.y) * static_cast<float>(screen.y)};
}

// Measures one metre along world x from the origin. The single figure fits the whole picture only
// while the camera has no perspective and world x runs straight across the screen; abs allows x to
// run either way.
float PixelsPerMetre(const engine::Camera& camera, glm::ivec2 screen) {
    const ImVec2 a = Project(camera, screen, glm::vec3(0.0f));
    const ImVec2 b = Project(camera, screen, glm::vec3(1.0f, 0.0f, 0.0f));
    return std::abs(b.x - a.x);
}

std::string Count(size_t value) {
    return std::to_string(value);
}

}  // namespace

// The drawing methods dereference the camera without a check of their own, so this test must stay
// ahead of them. Later calls paint over earlier ones: names stay readable above the heat, and the
// heat above the fans.
void PreviewOverlay::OnGuiPass() {
    if (camera == nullptr)
        return;
    DrawFans();
    DrawHeat();
    DrawLabels();
    DrawScaleBar();
}

void PreviewOverlay::DrawFans() const {
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    for (const PreviewFan& fan : content.fans) {
        // A single end makes no triangle, and ends.front() and ends.back() below need a list that
        // is not empty.
        if (fan.ends.size() < 2)
            continue;
        const ImVec2 origin = Project(*camera, screen, fan.origin);
        std::vector<ImVec2> ends;
        for (const glm::vec3& end : fan.ends)
            ends.push_back(Project(*camera, screen, end));
        const ImU32 fill = Colour(WithAlpha(fan.colour, 0.16f));
        // One triangle from the origin to each pair of neighbouring ends, so 5 ends give 4
        // triangles. This also fills an outline with notches, which a convex polygon fill would
        // get wrong.
        for (size_t i = 0; i + 1 < ends.size(); ++i)
            list.AddTriangleFilled(origin, ends[i], ends[i + 1], fill);
        // The cut edge stronger than the fill: where the fan stops is what a designer reads.
        const ImU32 edge = Colour(WithAlpha(fan.colour, 0.9f));
        list.AddPolyline(ends.data(), static_cast<int>(ends.size()), edge, ImDrawFlags_None, 2.0f);
        list.AddLine(origin, ends.front(), edge, 1.5f);
        list.AddLine(origin, ends.back(), edge, 1.5f);
    }
}

void PreviewOverlay::DrawHeat() const {
    if (content.heat == nullptr)
        return;
    const Painter paint = PainterOf(fonts);
    auto sum = [](const std::vector<glm::vec3>& points) {
        std::map<std::pair<int, int>, int> cells;
        // Floor, not a plain cast: a cast rounds towards zero and would merge the squares on
        // either side of zero into one. Height is ignored, so points above each other count in the
        // same square.
        for (const glm::vec3& point : points)
            ++cells[{static_cast<int>(std::floor(point.x / kHeatCell)),
                     static_cast<int>(std::floor(point.z / kHeatCell))}];
        return cells;
    };
    const float ppm = PixelsPerMetre(*camera, screen);
    // A cell is at least a few pixels wide, so a single stone on a big level still shows.
    const float grow = std::max(0.0f, (6.0f - kHeatCell * ppm) * 0.5f);
    auto paintCells = [&](const std::map<std::pair<int, int>, int>& cells, const glm::vec4& cold,
                          const glm::vec4& hot) {
        // Starts at 1, so an empty map still returns a usable top for the legend.
        int most = 1;
        for (const auto& cell : cells)
            most = std::max(most, cell.second);
        for (const auto& cell : cells) {
            const float x = static_cast<float>(cell.first.first) * kHeatCell;
            const float z = static_cast<float>(cell.first.second) * kHeatCell;
            // Two opposite corners of the square on the ground. The min and max below put them in
            // order, so the rectangle is right whichever way the axes run on screen.
            const ImVec2 a = Project(*camera, screen, {x, 0.0f, z + kHeatCell});
            const ImVec2 b = Project(*camera, screen, {x + kHeatCell, 0.0f, z});
            // On a log scale: the walls by the watcher stop thousands of rays, a block in the lane dozens.
            const float t =
                most == 1 ? 1.0f
                          : std::log(static_cast<float>(cell.second)) / std::log(static_cast<float>(most));
            paint.list.AddRectFilled(ImVec2(std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow),
                                     ImVec2(std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow),
                                     Colour(Ramp(cold, hot, t)));
        }
        return most;
    };
    // Rays first, stones second: where both fall on one square the stones are painted on top.
    const int mostBlocked = paintCells(sum(content.heat->blockedRays), kBlockedCold, kBlockedHot);
    const int mostStones = paintCells(sum(content.heat->stones), kStoneCold, kStoneHot);

    // The legend, top right: each ramp from one to its busiest square.
    const float pixels = kLabelPixels;
    const float width = 270.0f;
    const ImVec2 corner(static_cast<float>(screen.x) - width - 16.0f, 16.0f);
    // The height must hold what is stacked below. At 22 pixels that is 8 of margin, two ramps of
    // 62.7 and two closing lines ending 38.5 further down, about 172 of the box's 173.8. Another
    // row needs a larger factor.
    paint.list.AddRectFilled(corner, ImVec2(corner.x + width, corner.y + pixels * 7.9f),
                             Colour({0.05f, 0.05f, 0.08f, 0.7f}), 10.0f);
    float y = corner.y + 8.0f;
    // Each call moves the shared y down past its title, bar and numbers, so the order of calls is
    // the order in the legend, and the closing lines start where the last ramp ended.
    auto ramp = [&](const std::string& title, const glm::vec4& cold, const glm::vec4& hot, int most,
                    size_t total) {
        paint.Text(ImVec2(corner.x + 10.0f, y), title + " (" + Count(total) + ")", pixels * 0.9f,
                   glm::vec4(1.0f));
        y += pixels * 1.15f;
        const ImVec2 left(corner.x + 10.0f, y);
        const ImVec2 right(corner.x + width - 10.0f, y + pixels * 0.7f);
        // ImGui takes the corners clockwise from the top left, so cold, hot, hot, cold runs from
        // left to right.
        paint.list.AddRectFilledMultiColor(left, right, Colour(cold), Colour(hot), Colour(hot), Colour(cold));
        y += pixels * 0.8f;
        paint.Text(ImVec2(left.x, y), "1", pixels * 0.8f, glm::vec4(1.0f));
        const std::string top = Count(static_cast<size_t>(most));
        paint.Text(ImVec2(right.x - paint.Measure(top, pixels * 0.8f).x, y), top, pixels * 0.8f,
                   glm::vec4(1.0f));
        y += pixels * 0.9f;
    };
    ramp("Turned to stone", kStoneCold, kStoneHot, mostStones, content.heat->stones.size());
    ramp("Rays blocked", kBlockedCold, kBlockedHot, mostBlocked, content.heat->blockedRays.size());
    const glm::vec4 grey(0.85f, 0.85f, 0.85f, 1.0f);
    paint.Text(ImVec2(corner.x + 10.0f, y), "per 0.5 m square, log scale", pixels * 0.8f, grey);
    paint.Text(ImVec2(corner.x + 10.0f, y + pixels * 0.95f),
               "over " + std::to_string(content.heat->races) + " races", pixels * 0.8f, grey);
}

void PreviewOverlay::DrawLabels() const {
    const Painter paint = PainterOf(fonts);
    const float ppm = PixelsPerMetre(*camera, screen);
    const float lift = std::max(ppm * 0.7f, 8.0f) + kLabelPixels * 0.5f;
    // Racers stand a metre or two apart: their names go in two columns beside the track, the left half's
    // on the left, each joined to its racer by a line, leaving the figures themselves in view.
    std::vector<const PreviewLabel*> racers;
    for (const PreviewLabel& racer : content.racers)
        racers.push_back(&racer);
    // Sorts pointers, leaving the content as it was given. The column edges use the first and last
    // racer, and the split into halves relies on this order too.
    std::sort(racers.begin(), racers.end(),
              [](const PreviewLabel* a, const PreviewLabel* b) { return a->position.x < b->position.x; });
    if (!racers.empty()) {
        const float leftEdge = Project(*camera, screen, racers.front()->position).x - ppm * 2.5f - 12.0f;
        const float rightEdge = Project(*camera, screen, racers.back()->position).x + ppm * 2.5f + 12.0f;
        // An odd racer goes to the left: 5 racers give 3 on the left and 2 on the right. A single
        // racer leaves the right column empty.
        const size_t leftCount = (racers.size() + 1) / 2;
        const float step = kLabelPixels * 1.25f;
        for (size_t i = 0; i < racers.size(); ++i) {
            const bool isLeft = i < leftCount;
            const size_t count = isLeft ? leftCount : racers.size() - leftCount;
            const size_t rank = isLeft ? i : i - leftCount;
            const ImVec2 at = Project(*camera, screen, racers[i]->position);
            // All above the row, so no line runs along it over another racer.
            const float y = at.y - lift - static_cast<float>(count - 1 - rank) * step;
            const ImVec2 size = paint.Measure(racers[i]->text, kLabelPixels);
            const float x = isLeft ? leftEdge - size.x : rightEdge;
            const ImVec2 anchor(isLeft ? leftEdge + 2.0f : rightEdge - 2.0f, y);
            // The line stops short of the figure, which stays as the renderer drew it.
            const float gap = std::max(ppm * 0.6f, 4.0f);
            const float dx = anchor.x - at.x;
            const float dy = anchor.y - at.y;
            // At least 1, so an anchor right on the racer does not divide by zero. With dx 30, dy
            // -40 and gap 10 the reach is 50, and the line ends 6 right of and 8 above the racer.
            const float reach = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
            const ImVec2 end(at.x + dx * gap / reach, at.y + dy * gap / reach);
            // An anchor inside the ring's radius would turn the line backwards, so none is drawn.
            if (reach > gap)
                paint.list.AddLine(anchor, end, Colour(WithAlpha(racers[i]->colour, 0.9f)), 1.5f);
            // From above a racer is mostly its head: a ring in its own colour says who stands there.
            paint.list.AddCircle(at, gap, Colour(racers[i]->ring), 24, std::max(2.0f, ppm * 0.12f));
            paint.Text(ImVec2(x, y - size.y * 0.5f), racers[i]->text, kLabelPixels, racers[i]->colour);
        }
    }
    const ImVec2 spawn = Project(*camera, screen, content.spawn.position);
    paint.list.AddCircle(spawn, std::max(ppm * 0.9f, 10.0f), Colour({1.0f, 1.0f, 1.0f, 0.95f}), 32, 2.5f);
    // The spawn's name goes below its ring and the finish's above its point.
    paint.CentredText(ImVec2(spawn.x, spawn.y + lift + 4.0f), content.spawn.text, kLabelPixels,
                      content.spawn.colour);
    const ImVec2 finish = Project(*camera, screen, content.finish.position);
    paint.CentredText(ImVec2(finish.x, finish.y - ppm * 1.2f - kLabelPixels * 0.5f), content.finish.text,
                      kLabelPixels, content.finish.colour);

    paint.Text(ImVec2(16.0f, 12.0f), content.title, kTitlePixels, glm::vec4(1.0f));
    float y = 16.0f + kTitlePixels * 1.2f;
    for (const PreviewFan& fan : content.fans) {
        paint.list.AddRectFilled(ImVec2(16.0f, y + 4.0f), ImVec2(34.0f, y + kLabelPixels - 2.0f),
                                 Colour(WithAlpha(fan.colour, 0.95f)), 3.0f);
        paint.Text(ImVec2(42.0f, y), fan.label, kLabelPixels * 0.85f, glm::vec4(1.0f));
        y += kLabelPixels * 1.05f;
    }
}

void PreviewOverlay::DrawScaleBar() const {
    const Painter paint = PainterOf(fonts);
    const float ppm = PixelsPerMetre(*camera, screen);
    if (ppm <= 0.0f)
        return;
    // The longest round length that fits in a quarter of the picture's width.
    float metres = 1.0f;
    // Candidates rise, so the last one that fits wins; if none fits, 1 metre stays. At 20 pixels
    // per metre on a 1280 wide picture, 10 metres take 200 pixels and fit, while 20 would take 400
    // and do not.
    for (float candidate : {1.0f, 2.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f, 500.0f}) {
        if (candidate * ppm <= static_cast<float>(screen.x) * 0.3f)
            metres = candidate;
    }
    const float length = metres * ppm;
    const ImVec2 start(20.0f, static_cast<float>(screen.y) - 28.0f);
    const ImVec2 end(start.x + length, start.y);
    const ImU32 dark = Colour(kOutline);
    const ImU32 white = Colour(glm::vec4(1.0f));
    paint.list.AddRectFilled(ImVec2(start.x - 3.0f, start.y - 12.0f), ImVec2(end.x + 3.0f, start.y + 5.0f),
                             dark, 3.0f);
    // Alternating metres, as a surveyor's bar has them, where the metres are wide enough to see.
    const int pieces = metres <= 10.0f && ppm >= 4.0f ? static_cast<int>(metres) : 2;
    for (int i = 0; i < pieces; ++i) {
        const float from = start.x + length * static_cast<float>(i) / static_cast<float>(pieces);
        const float to = start.x + length * static_cast<float>(i + 1) / static_cast<float>(pieces);
        if (i % 2 == 0)
            paint.list.AddRectFilled(ImVec2(from, start.y - 9.0f), ImVec2(to, start.y + 2.0f), white);
    }
    // The outline closes the dark pieces, so the bar's full length shows even when its last piece
    // is not white.
    paint.list.AddRect(ImVec2(start.x, start.y - 9.0f), ImVec2(end.x, start.y + 2.0f), white, 0.0f, 0, 1.5f);
    char text[32];
    std::snprintf(text, sizeof text, "%g m", static_cast<double>(metres));
    paint.Text(ImVec2(start.x, start.y - 12.0f - kLabelPixels * 1.1f), text, kLabelPixels, glm::vec4(1.0f));
}

}  // namespace app
