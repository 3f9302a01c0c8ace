/*
 * Turns the analytics events of each frame into at most one race result. A start event opens a
 * race and sets its clock; an event of another kind decides it, and so does running past the time
 * limit. The start time and stone count kept from frame to frame go into the result before the
 * race is marked as over.
 */
#include "app/race_watch.h"

#include <charconv>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/game_manager.h"
#include "game/racers/player.h"

namespace app {
namespace {

// Text without a leading number, or with one too large for 64 bits, gives level 0; "12b" gives 12.
int64_t ParseLevel(const std::string& text) {
    int64_t level = 0;
    std::from_chars(text.data(), text.data() + text.size(), level);
    return level;
}

}  // namespace

std::optional<RaceResult> RaceWatch::AfterFrame(RaceRecorder& recorder) {
    recorder.TakeEvents(frameEvents);
    if (isRestarting) {
        // The frame before the reload still ran the abandoned race; nothing of it counts.
        isRestarting = false;
        return std::nullopt;
    }
    // Comes before the events, so a turn to stone in the deciding frame still counts.
    CountStone();
    std::optional<RaceResult> decided;
    for (const engine::AnalyticsEvent& event : frameEvents) {
        if (event.kind == engine::AnalyticsEventKind::LevelStarted) {
            hasStarted = true;
            startedAt = engine::Time::GameTime();
            turnedToStone = 0;
            continue;
        }
        decided = Result(event.isCompleted, ParseLevel(event.level));
    }
    // Counted from the last decision rather than the race's start, so a game that never starts a
    // race is ended too.
    if (!decided && engine::Time::GameTime() - waitingSince >= raceTimeLimit) {
        decided = Result(false, ParseLevel(game::GameManager::LevelIdentifier()));
        decided->isUndecided = true;
        // Has to be read before hasStarted is cleared below.
        decided->didNotStart = !hasStarted;
        // The game is started afresh, as a player would close and reopen it, at the end of the next frame.
        runtime.RequestSceneReload();
        isRestarting = true;
    }
    if (decided) {
        hasStarted = false;
        waitingSince = engine::Time::GameTime();
    }
    return decided;
}

game::Player* RaceWatch::ThePlayer() const {
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    return manager != nullptr ? manager->player.Get() : nullptr;
}

void RaceWatch::CountStone() {
    const game::Player* racer = ThePlayer();
    const bool isStone = racer != nullptr && racer->HasTurnedToStone();
    // Only the change to stone counts: 50 frames spent as stone add 1.
    if (hasStarted && isStone && !wasStone)
        ++turnedToStone;
    wasStone = isStone;
}

int32_t RaceWatch::Place() const {
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    if (manager == nullptr || !manager->player)
        return 0;
    // The index in levelCharacters gives the place: index 0 is place 1, and a player not in the
    // list gets 0.
    for (size_t i = 0; i < manager->levelCharacters.size(); ++i) {
        if (manager->levelCharacters[i].Get() == manager->player.Get())
            return static_cast<int32_t>(i) + 1;
    }
    return 0;
}

RaceResult RaceWatch::Result(bool isWon, int64_t level) const {
    RaceResult result;
    result.level = level;
    result.bot = bot;
    result.player = player;
    result.isWon = isWon;
    result.place = Place();
    result.raceSeconds = hasStarted ? engine::Time::GameTime() - startedAt : 0.0;
    result.turnedToStone = turnedToStone;
    return result;
}

}  // namespace app
