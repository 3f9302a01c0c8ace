// Debug shapes collected per frame: what one frame drew is there for its draw pass and gone afterwards,
// the gizmos switch off collects nothing, and each runtime has its own.

#include <gtest/gtest.h>

#include "engine/core/debug_draw.h"
#include "engine/testing/harness.h"

namespace engine {
namespace {

// Draws like the watcher and the computer racers: a ray every physics step, a line, a ray and a sphere
// every frame.
class Prober : public Component {
    ENGINE_COMPONENT("Prober")
public:
    void OnPhysicsStep() override { DebugDraw::Ray({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 5.0f}, kDebugYellow); }
    void OnFrame() override {
        DebugDraw::Line({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        DebugDraw::Ray({2.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f});
        DebugDraw::Sphere({0.0f, 0.0f, 4.0f}, 0.5f);
    }
};

class DebugDrawTest : public ::testing::Test {
protected:
    Harness harness;
    DebugDraw* draw = nullptr;
    void SetUp() override {
        draw = &DebugDraw::Install(harness.GetRuntime());
        // One physics step in every frame.
        harness.GetRuntime().SetHeadlessDelta(0.02f);
        harness.GetScene().CreateObject("Prober").AddComponent<Prober>();
    }
};

TEST_F(DebugDrawTest, EachFrameHoldsItsOwnShapesAndIsClearedAtItsEnd) {
    EXPECT_EQ(&DebugDraw::Install(harness.GetRuntime()), draw);
    EXPECT_EQ(DebugDraw::Current(), draw);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        harness.Advance();
        EXPECT_TRUE(draw->Shapes().lines.empty());
        EXPECT_TRUE(draw->Shapes().spheres.empty());
        const DebugShapes& drawn = draw->LastFrame();
        ASSERT_EQ(drawn.lines.size(), 3u);
        ASSERT_EQ(drawn.spheres.size(), 1u);
        // The physics step comes before the per-frame calls.
        EXPECT_EQ(drawn.lines[0].from, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(drawn.lines[0].to, glm::vec3(0.0f, 1.0f, 5.0f));
        EXPECT_EQ(drawn.lines[0].color, kDebugYellow);
        EXPECT_EQ(drawn.lines[2].to, glm::vec3(2.0f, 3.0f, 0.0f));
        EXPECT_EQ(drawn.lines[2].color, kDebugWhite);
        EXPECT_EQ(drawn.spheres[0].radius, 0.5f);
    }
    DebugDraw::Line({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(draw->Shapes().lines.size(), 1u);
}

TEST_F(DebugDrawTest, GizmosOffCollectNothing) {
    draw->AddLine({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    draw->SetGizmosEnabled(false);
    EXPECT_TRUE(draw->Shapes().lines.empty());
    harness.Advance(2);
    EXPECT_TRUE(draw->LastFrame().lines.empty());
    EXPECT_TRUE(draw->LastFrame().spheres.empty());

    draw->SetGizmosEnabled(true);
    harness.Advance();
    EXPECT_EQ(draw->LastFrame().lines.size(), 3u);
}

TEST(DebugDrawRuntimes, DrawingReachesOnlyTheCurrentRuntimesAndNeedsOne) {
    Harness first;
    DebugDraw& firstDraw = DebugDraw::Install(first.GetRuntime());
    {
        Harness second;
        // Not installed: shapes have nowhere to go, and nothing breaks.
        EXPECT_EQ(DebugDraw::Current(), nullptr);
        DebugDraw::Sphere({0.0f, 0.0f, 0.0f}, 1.0f);
        DebugDraw& secondDraw = DebugDraw::Install(second.GetRuntime());
        DebugDraw::Line({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        EXPECT_EQ(secondDraw.Shapes().lines.size(), 1u);
        EXPECT_TRUE(secondDraw.Shapes().spheres.empty());
    }
    EXPECT_TRUE(firstDraw.Shapes().lines.empty());
    DebugDraw::Ray({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(firstDraw.Shapes().lines.size(), 1u);
}

}  // namespace
}  // namespace engine
