// The ranking and crown refresh waits crownCheckInterval after every refresh, read again each time: a
// value changed in the middle of a race takes effect from the next wait on, both shorter and longer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "tests/game/flow/race_scene.h"

namespace {

using race_test::RaceWorld;

// Writes one float field through a component's field list, as the scene file and the inspector do; every
// other field is left as it is.
class FloatFieldWriter final : public engine::FieldVisitor {
public:
    FloatFieldWriter(std::string name, float value) : name(std::move(name)), value(value) {}
    bool HasWritten() const { return hasWritten; }

    void Visit(std::string_view field, float& target) override {
        if (field == name) {
            target = value;
            hasWritten = true;
        }
    }
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int32_t&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void Visit(std::string_view, glm::quat&) override {}
    void Visit(std::string_view, engine::TemplateRef&) override {}
    void Visit(std::string_view, engine::SceneEvent&) override {}
    void VisitReference(std::string_view, engine::ReferenceField&) override {}
    bool BeginRecord(std::string_view) override { return false; }
    void EndRecord() override {}
    size_t BeginList(std::string_view, size_t currentSize) override { return currentSize; }
    void EndList() override {}

private:
    std::string name;
    float value;
    bool hasWritten = false;
};

void SetCrownCheckInterval(game::GameManager& game, float seconds) {
    FloatFieldWriter writer("crownCheckInterval", seconds);
    game.Reflect(writer);
    ASSERT_TRUE(writer.HasWritten());
}

TEST(CrownRefreshInterval, EachWaitReadsTheIntervalAnew) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    game::GameManager& game = world.Game();
    // A refresh shows the leader's crown; the test hides every crown again after each frame, so a crown
    // seen after a frame marks a refresh in that frame.
    std::vector<double> refreshes;
    auto frame = [&] {
        world.harness.Advance(1);
        bool isShown = false;
        for (const auto& racer : game.levelCharacters) {
            isShown = isShown || world.HasCrown(*racer);
            racer->SetCrownVisibility(false);
        }
        if (isShown)
            refreshes.push_back(engine::Time::GameTime());
    };
    game.OnLevelStart();
    const double start = engine::Time::GameTime();
    for (const auto& racer : game.levelCharacters)
        racer->SetCrownVisibility(false);

    // Shorter from now on: the wait already running keeps its 0.3 s, the ones after it take 0.1 s.
    SetCrownCheckInterval(game, 0.1f);
    while (refreshes.size() < 4)
        frame();
    // Longer: the wait already running keeps its 0.1 s, the ones after it take 0.5 s.
    SetCrownCheckInterval(game, 0.5f);
    while (refreshes.size() < 7)
        frame();

    std::vector<double> waits;
    double previous = start;
    for (double at : refreshes) {
        waits.push_back(at - previous);
        previous = at;
    }
    const std::vector<double> expected = {0.3, 0.1, 0.1, 0.1, 0.1, 0.5, 0.5};
    ASSERT_EQ(waits.size(), expected.size());
    for (size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(waits[i], expected[i], 1.5 / 60.0) << "wait " << i;
}

}  // namespace
