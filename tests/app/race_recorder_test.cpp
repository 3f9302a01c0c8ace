// The headless run's analytics recorder and the race watch that reads it: each race is reported from its
// own events, and however many races a run plays, the recorder holds only the events not yet read.

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/race_recorder.h"
#include "app/race_watch.h"
#include "engine/testing/harness.h"

namespace {

TEST(RaceRecorder, HoldsNoEventTheWatchHasReadHoweverManyRacesAreDecided) {
    engine::Harness harness;
    app::RaceRecorder recorder;
    app::RaceWatch watch(harness.GetRuntime(), app::BotKind::Careful, "", 300.0);
    constexpr int kRaces = 2000;
    size_t mostKept = 0;
    for (int race = 0; race < kRaces; ++race) {
        SCOPED_TRACE(race);
        const std::string level = std::to_string(race % 5 + 1);
        recorder.LevelStarted(level);
        mostKept = std::max(mostKept, recorder.KeptEvents());
        EXPECT_FALSE(watch.AfterFrame(recorder)) << "started, not decided";
        harness.Advance();
        recorder.LevelFinished(race % 3 == 0, 1.0f, level);
        mostKept = std::max(mostKept, recorder.KeptEvents());
        const std::optional<app::RaceResult> decided = watch.AfterFrame(recorder);
        ASSERT_TRUE(decided);
        EXPECT_EQ(decided->level, race % 5 + 1);
        EXPECT_EQ(decided->isWon, race % 3 == 0);
        EXPECT_GT(decided->raceSeconds, 0.0) << "timed from its own start";
        EXPECT_EQ(recorder.KeptEvents(), 0u);
    }
    // A frame's events at most: the run's memory does not grow with its races.
    EXPECT_EQ(mostKept, 1u);
}

}  // namespace
