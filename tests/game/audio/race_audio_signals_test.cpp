// The race's sound hears the game's signals: each moment's sound is already playing when a later
// listener of the same signal runs, in the frame it happens. The player's stone is struck, cracks, chips
// rising over the taps that stone needs and shatters; the watcher's warning plays as it starts to turn and
// the music is ducked from the moment it faces the racers until its back is turned again; the race's
// win and lose play, and bring a ducked music back up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/platform_services.h"
#include "game/audio/race_audio.h"
#include "game/audio/register_audio_components.h"
#include "game/flow/game_manager.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "tests/game/watcher/watcher_scene.h"

namespace game::testing {
namespace {

// The joystick is held by a second finger, so that the first one is free to tap the screen.
constexpr int32_t kStickFinger = 1;
constexpr float kMusicDuck = 0.3f;

class RaceAudioSignalsTest : public WatcherScene {
protected:
    engine::RecordingAudio* audio = nullptr;
    // What a listener after the sound's own heard: the signal, the sound last played, the music's level.
    std::vector<std::string> heard;

    RaceAudioSignalsTest() {
        RegisterAudioComponents(harness.Components());
        audio = &harness.GetRuntime().GetSystem<engine::PlatformServices>()->UseAudio<engine::RecordingAudio>();
    }
    static nlohmann::json Sound() {
        return {{"name", "Sound"}, {"components", {{{"type", "RaceAudio"}, {"musicDuck", kMusicDuck}}}}};
    }
    std::string LastPlayed() const { return audio->Plays().empty() ? "nothing" : audio->Plays().back().sound; }
    void Hear(const std::string& what) {
        heard.push_back(what + ": " + LastPlayed() + (audio->MusicDuck() < 1.0f ? " ducked" : ""));
    }
    // The race is decided while the watcher looks: it stops and never turns back.
    void DecideInTheMiddleOfALook(bool isWon) {
        Make({Sound()});
        GameManager& race = *Find<GameManager>("Managers");
        auto& decided = isWon ? race.OnLevelWonEvent : race.OnLevelLostEvent;
        decided.Add([this](GameManager&, int32_t) { Hear("decided"); });
        looker->StartPatrol();
        for (int step = 0; step < 1000 && audio->MusicDuck() == 1.0f; ++step)
            Steps(1);
        ASSERT_EQ(audio->MusicDuck(), kMusicDuck);
        looker->StopPatrol();
        decided.Invoke(race, 0);
    }
};

TEST_F(RaceAudioSignalsTest, ThePlayersStoneIsStruckCracksChipsOverItsOwnTapsAndShatters) {
    Load({PlayerRacer({0, 0.05f, 0}, {{"stoneBreakTapAmount", 5}}), Sound()});
    auto* player = Find<Player>("Player");
    Steps(1);
    player->OnLevelStart();
    player->OnStruckEvent.Add([this](BaseCharacter&) { Hear("struck"); });
    player->OnTurnedToStoneEvent.Add([this](BaseCharacter&) { Hear("stone"); });
    player->OnStoneTappedEvent.Add([this](BaseCharacter&, int32_t taps, int32_t needed) {
        Hear("tap " + std::to_string(taps) + "/" + std::to_string(needed));
    });
    player->OnFreedEvent.Add([this](BaseCharacter&) { Hear("freed"); });

    pointer->Down(kJoystickCentre, kStickFinger);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, kStickFinger);
    player->TurnIntoStone(0.3f);
    for (int step = 0; step < 30 && !player->HasTurnedToStone(); ++step)
        Steps(1);
    pointer->Up(kJoystickCentre, kStickFinger);
    for (int tap = 0; tap < 5; ++tap) {
        pointer->Tap(kElsewhere);
        Steps(1);
    }
    Steps(1);

    EXPECT_EQ(heard, (std::vector<std::string>{"struck: gaze_strike", "stone: stone_crack", "tap 1/5: chip_0",
                                               "tap 2/5: chip_1", "tap 3/5: chip_2", "tap 4/5: chip_3",
                                               "tap 5/5: chip_4", "freed: shatter"}));
    EXPECT_EQ(audio->Count("gaze_strike"), 1u);
    EXPECT_EQ(audio->Count("stone_crack"), 1u);
    EXPECT_EQ(audio->Count("shatter"), 1u);
}

// A crate the player pushes at a run into a wall crashes once, heard loud next to the player, however
// long it is pressed on against the wall.
TEST_F(RaceAudioSignalsTest, ACratePushedIntoAWallCrashesOnceAndLoud) {
    Load({{{"name", "Ground"},
           {"position", {0, -0.5, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}},
          {{"name", "Crate"},
           {"tag", "Pushable"},
           {"position", {0, 0.5f, 1.2f}},
           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}}, {{"type", "Pushable"}}}}},
          {{"name", "Wall"},
           {"position", {0, 1, 4}},
           {"components", {{{"type", "BoxCollider"}, {"size", {6, 2, 1}}}}}},
          PlayerRacer({0, 0.05f, 0}, {{"pushingMovementSpeed", 0.05f}}),
          Sound()});
    auto* player = Find<Player>("Player");
    Steps(1);
    player->OnLevelStart();
    Find<Pushable>("Crate")->OnStruckWallEvent.Add([this](Pushable&, float) { Hear("crash"); });
    player->GetGameObject().SendTriggerContact(*Find<engine::Collider>("Crate"));
    pointer->Down(kJoystickCentre, kStickFinger);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, kStickFinger);
    Steps(200);

    EXPECT_EQ(heard, (std::vector<std::string>{"crash: crate_hit"}));
    ASSERT_EQ(audio->Count("crate_hit"), 1u);
    for (const engine::RecordingAudio::Played& played : audio->Plays()) {
        if (played.sound == "crate_hit") {
            EXPECT_GT(played.options.volume, 0.6f) << "a crash at a run next to the player";
        }
    }
}

// The player's run loop plays while the player runs; once the race is decided nobody is heard running,
// though the finger is still on the stick, until the next race.
TEST_F(RaceAudioSignalsTest, TheRunLoopEndsWithTheRaceAndComesBackWithTheNext) {
    Load({PlayerRacer({0, 0.05f, 0}), Sound()});
    auto* player = Find<Player>("Player");
    Steps(1);
    player->OnLevelStart();
    pointer->Down(kJoystickCentre, kStickFinger);
    pointer->DragTo(kJoystickCentre + glm::vec2(0, 80), 1, kStickFinger);
    Steps(10);
    ASSERT_EQ(audio->Count("run"), 1u);
    const auto runLoop = [this] {
        for (const engine::RecordingAudio::Played& played : audio->Plays()) {
            if (played.sound == "run")
                return played;
        }
        return engine::RecordingAudio::Played{};
    };
    ASSERT_TRUE(runLoop().options.loops);
    ASSERT_FALSE(runLoop().isStopped) << "running";

    GameManager& race = *Find<GameManager>("Managers");
    race.OnLevelWonEvent.Invoke(race, 0);
    Steps(10);
    ASSERT_TRUE(player->IsMobile()) << "the legs still go";
    EXPECT_TRUE(runLoop().isStopped);
    EXPECT_EQ(audio->Count("run"), 1u) << "no run heard after the race";

    race.OnLevelResetEvent.Invoke(race);
    Steps(2);
    EXPECT_EQ(audio->Count("run"), 2u) << "the next race is heard again";
}

TEST_F(RaceAudioSignalsTest, TheWarningPlaysAtTheTurnAndTheMusicIsDuckedFromTheLookUntilTheBackIsTurned) {
    Make({Sound()});
    looker->OnTurnStartedEvent.Add([this](Looker&) { Hear("turn"); });
    looker->OnLookStartedEvent.Add([this](Looker&) { Hear("look"); });
    looker->OnTurnBackStartedEvent.Add([this](Looker&) { Hear("turn back"); });
    looker->OnTurnedBackEvent.Add([this](Looker&) { Hear("turned back"); });
    looker->StartPatrol();
    for (int step = 0; step < 1000 && heard.size() < 4; ++step)
        Steps(1);

    EXPECT_EQ(heard, (std::vector<std::string>{"turn: warning", "look: warning ducked", "turn back: warning ducked",
                                               "turned back: warning"}));
    EXPECT_EQ(audio->Count("warning"), 1u);
}

TEST_F(RaceAudioSignalsTest, AWonRacePlaysTheWinAndBringsTheMusicBackUp) {
    DecideInTheMiddleOfALook(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"decided: win"}));
    EXPECT_EQ(audio->Count("lose"), 0u);
}

TEST_F(RaceAudioSignalsTest, ALostRacePlaysTheLoseAndBringsTheMusicBackUp) {
    DecideInTheMiddleOfALook(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"decided: lose"}));
    EXPECT_EQ(audio->Count("win"), 0u);
}

}  // namespace
}  // namespace game::testing
