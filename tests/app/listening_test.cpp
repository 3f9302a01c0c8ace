// A scripted race in a window under its own Xvfb, heard through SDL's disk audio driver: the mix the
// device was handed is written to a file, and the game logs each moment with the mixer's clock
// (--sound-log). Every moment of the player's race is found in the file as its own effect, starting in
// the moment's frame or within 50 ms of its end; before the race and after its last sound the file is silent,
// and a muted game's file is silent throughout. The music is turned down to 0 in the settings, so that what
// is heard is the effects alone. Skipped, with the reason, only where Xvfb cannot start.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/app/sound_listening.h"
#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"
#include "tests/engine/gl/xvfb_display.h"

namespace {

namespace fs = std::filesystem;
using listening_test::kOutputRate;

// The player's race on level 1, seed 3, in a 270x585 window: TAP TO PLAY, run into the watcher's first
// look and turn to stone, tap free (the stone needs 20), then run between the looks to the line and win.
std::string RaceScript() {
    std::string script = "45 tap 135 292\n70 down 135 500\n72 drag 135 475\n190 up\n";
    for (int frame = 196; frame <= 276; frame += 4)
        script += std::to_string(frame) + " tap 135 200\n";
    // Frames the finger is down, each run ended as the watcher starts to turn.
    const int runs[][2] = {{284, 350}, {440, 540}, {629, 766}, {870, 987}, {1091, 1700}};
    for (const auto& run : runs) {
        script += std::to_string(run[0]) + " down 135 500\n" + std::to_string(run[0] + 2) +
                  " drag 135 475\n" + std::to_string(run[1]) + " up\n";
    }
    return script;
}

struct Moment {
    std::string name;
    std::string who;
    int64_t frame = 0;
    // The mixer's clock as the moment was raised, and as its frame began and ended.
    int64_t mixed = 0;
    int64_t frameStart = 0;
    int64_t frameEnd = 0;
    int32_t taps = 0;
    int32_t needed = 0;
};

std::vector<Moment> ReadMoments(const fs::path& file) {
    std::vector<Moment> moments;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        Moment moment;
        moment.name = entry.at("moment").get<std::string>();
        moment.who = entry.at("who").get<std::string>();
        moment.frame = entry.at("frame").get<int64_t>();
        moment.mixed = entry.at("mixed").get<int64_t>();
        moment.frameStart = entry.at("frame_start").get<int64_t>();
        moment.frameEnd = entry.at("frame_end").get<int64_t>();
        moment.taps = entry.value("taps", 0);
        moment.needed = entry.value("needed", 0);
        moments.push_back(moment);
    }
    return moments;
}

// The effect each of the player's (and the watcher's and the race's) moments must be heard as.
std::string EffectOf(const Moment& moment) {
    static const std::map<std::string, std::string> kEffects = {
        {"start", "button"},      {"run", "run"},       {"warning", "warning"}, {"strike", "gaze_strike"},
        {"stone", "stone_crack"}, {"freed", "shatter"}, {"push", "crate_push"}, {"crate_hit", "crate_hit"},
        {"punch", "punch"},       {"finish", "finish"}, {"win", "win"},         {"lose", "lose"}};
    if (moment.name == "tap") {
        // Five chips rise over the taps the stone needs.
        const int32_t step = std::clamp((moment.taps - 1) * 5 / std::max(moment.needed, 1), 0, 4);
        return "chip_" + std::to_string(step);
    }
    const auto effect = kEffects.find(moment.name);
    return effect != kEffects.end() ? effect->second : std::string();
}

struct HeardRun {
    app_test::ProcessOutcome outcome;
    fs::path output;
    fs::path log;
};

// The race, heard: `settings` is the data folder's settings file.
HeardRun ListenToRace(const fs::path& folder, const std::string& script, int frames,
                      const std::string& settings) {
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::ofstream(data / "settings.json") << settings;
    std::ofstream(folder / "race.txt") << script;
    HeardRun run;
    run.output = folder / "mix.raw";
    run.log = folder / "moments.jsonl";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", run.output.c_str(), 1);
    run.outcome = app_test::RunProcess(
        STONESPRINT_EXECUTABLE,
        {"--script", (folder / "race.txt").string(), "--frames", std::to_string(frames), "--seed", "3",
         "--window", "270x585", "--data-dir", data.string(), "--sound-log", run.log.string()},
        folder);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    return run;
}

// How far into the output a moment's effect must start (s), and how like its effect it must be there.
constexpr double kMostLate = 0.050;
// A sound cannot start before its frame; the match may land a few cycles of a tone off where it starts.
constexpr double kMostEarly = 0.003;
constexpr double kLeastLikeness = 0.4;
constexpr double kLeastLikenessInCompany = 0.25;

// The race keeps its frames to the mixer's real-time clock; an AddressSanitizer build runs the game several
// times slower than that, its moments pile up against the clock, and there is nothing fair to hear. The
// ordinary builds (`make test`) listen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kIsTooSlowForRealTime = true;
#else
constexpr bool kIsTooSlowForRealTime = false;
#endif

TEST(Listening, EveryMomentOfThePlayersRaceIsHeardAsItsEffectWithin50Ms) {
    if (kIsTooSlowForRealTime)
        GTEST_SKIP() << "an AddressSanitizer build cannot keep a race to the mixer's real-time clock";
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;
    const HeardRun run = ListenToRace(folder.Path(), RaceScript(), 1500, "{\n    \"music_volume\": 0.0\n}\n");
    ASSERT_EQ(run.outcome.status, 0) << (run.outcome.err.empty() ? "" : run.outcome.err.back());
    const std::optional<listening_test::MixedOutput> output = listening_test::ReadDiskOutput(run.output);
    ASSERT_TRUE(output.has_value()) << run.output;
    const std::vector<Moment> moments = ReadMoments(run.log);

    // Each kind of moment the player meets in this race is there, and the race is decided.
    std::set<std::string> met;
    for (const Moment& moment : moments) {
        if (moment.who != "ai")
            met.insert(moment.name);
    }
    for (const char* expected : {"start", "run", "warning", "strike", "stone", "tap", "freed", "finish"})
        EXPECT_TRUE(met.count(expected) == 1) << "no " << expected << " in " << run.log;
    ASSERT_TRUE(met.count("win") + met.count("lose") == 1) << "the race was not decided";

    std::map<std::string, std::vector<float>> effects;
    for (const char* name :
         {"button", "run", "warning", "gaze_strike", "stone_crack", "chip_0", "chip_1", "chip_2", "chip_3",
          "chip_4", "shatter", "crate_push", "crate_hit", "punch", "finish", "win", "lose"}) {
        const auto samples = listening_test::ReadEffect(fs::path(STONESPRINT_ASSETS_DIR) / "audio" /
                                                        (std::string(name) + ".wav"));
        ASSERT_TRUE(samples.has_value()) << name;
        effects[name] = *samples;
    }
    const auto isSounding = [](const Moment& moment) {
        return moment.name != "look" && moment.name != "turned_back";
    };
    // Whether another moment starts within `seconds` of this one (the computer racers' too).
    const auto hasCompany = [&](const Moment& moment, double seconds) {
        return std::any_of(moments.begin(), moments.end(), [&](const Moment& other) {
            return &other != &moment && isSounding(other) &&
                   std::abs(static_cast<double>(other.mixed - moment.mixed)) < seconds * kOutputRate;
        });
    };
    int alone = 0;
    bool isFirstRun = true;
    for (const Moment& moment : moments) {
        // The music's duck and its return have no effect of their own. The run loop is looked for where the
        // player first sets off: later, every computer racer sets off with the player after each look, all
        // with the same loop.
        if (moment.who == "ai" || !isSounding(moment) ||
            (moment.name == "run" && !std::exchange(isFirstRun, false)))
            continue;
        const std::string effect = EffectOf(moment);
        ASSERT_EQ(effects.count(effect), 1u) << "a moment without a sound: " << moment.name;
        const std::vector<float>& samples = effects[effect];
        // The sound starts in the moment's frame, or within 50 ms of its end.
        const double late =
            kMostLate + static_cast<double>(moment.frameEnd - moment.frameStart) / kOutputRate;
        // Searched a little past the window each way, so that a sound early or late is found there; the
        // run loop only inside it, as the computer racers' loops (the same sound) play all around it.
        // Never past halfway to the next moment of the same sound: taps four frames apart chip alike, and
        // a tone matches itself a few cycles on nearly as well as where it starts.
        const bool isLoop = moment.name == "run";
        double until = isLoop ? late : late + 0.03;
        for (const Moment& next : moments) {
            if (next.frameStart > moment.frameStart && next.who != "ai" && EffectOf(next) == effect)
                until = std::min(until,
                                 static_cast<double>(next.frameStart - moment.frameStart) / kOutputRate / 2);
        }
        // Matched up to where the next of the player's moments begins (the last tap and the shatter come a
        // frame apart), but never over less than 10 ms.
        double span = listening_test::SpanOf(samples);
        for (const Moment& next : moments) {
            if (next.frameStart > moment.frameStart && next.who != "ai" && isSounding(next))
                span = std::min(
                    span,
                    std::max(0.01, static_cast<double>(next.frameStart - moment.frameStart) / kOutputRate));
        }
        const listening_test::Found found =
            listening_test::FindEffect(*output, samples, moment.frameStart, isLoop ? 0.0 : 0.02, until, span);
        // Two moments a frame apart (the last tap and the shatter) are heard over each other.
        const double least = hasCompany(moment, 0.1) ? kLeastLikenessInCompany : kLeastLikeness;
        EXPECT_GE(found.correlation, least)
            << moment.name << " in frame " << moment.frame << " is not heard as " << effect;
        EXPECT_GE(found.secondsAfter, -kMostEarly)
            << moment.name << " in frame " << moment.frame << " ahead of it";
        EXPECT_LE(found.secondsAfter, late) << moment.name << " in frame " << moment.frame << " heard late";
        // Where nothing else starts near it, no other effect is as like what is heard as its own. (The
        // race's start is not alone: every computer racer sets off at it.) Near is within 0.12 s: the
        // gaze strikes the racers still moving a turn (0.1 to 0.15 s) after the warning starts.
        if (moment.name == "start" || moment.name == "run" || hasCompany(moment, 0.12))
            continue;
        ++alone;
        // (Not the run loop: the racers' loops play under nearly every moment of the race.)
        for (const auto& [name, other] : effects) {
            if (name == effect || name == "run")
                continue;
            const double likeness = listening_test::FindEffect(*output, other, moment.frameStart, 0.0, late,
                                                               listening_test::SpanOf(samples))
                                        .correlation;
            EXPECT_LT(likeness, found.correlation)
                << moment.name << " in frame " << moment.frame << " sounds like " << name;
        }
    }
    EXPECT_GE(alone, 2) << "too few moments heard on their own to tell the effects apart";

    // Nothing before the race's first sound, and nothing once its last has played out.
    const auto start =
        std::find_if(moments.begin(), moments.end(), [](const Moment& m) { return m.name == "start"; });
    ASSERT_NE(start, moments.end());
    ASSERT_GT(start->frameStart, kOutputRate / 2) << "the output should open with a stretch of silence";
    EXPECT_TRUE(output->IsSilent(0, static_cast<size_t>(start->frameStart)));
    EXPECT_FALSE(output->IsSilent(static_cast<size_t>(start->frameStart),
                                  static_cast<size_t>(start->frameEnd) + kOutputRate / 10));
    const auto end = std::find_if(moments.begin(), moments.end(),
                                  [](const Moment& m) { return m.name == "win" || m.name == "lose"; });
    const size_t endSamples = effects[EffectOf(*end)].size() * 2;
    // The end's effect, then a buffer for what was already in the mixer.
    const size_t quiet = static_cast<size_t>(end->frameEnd) + endSamples + 1024;
    ASSERT_LT(quiet + kOutputRate, output->Frames()) << "the run should go on a while after the race";
    EXPECT_TRUE(output->IsSilent(quiet, output->Frames()));
}

TEST(Listening, AMutedGameMixesNothingAtAll) {
    app_test::TempFolder folder;
    gl_test::XvfbDisplay display;
    std::string skipReason;
    if (!display.Start(folder.Path(), skipReason))
        GTEST_SKIP() << skipReason;
    // The same start of the race, muted: the moments come as before and not one sample is heard.
    const HeardRun run = ListenToRace(folder.Path(), RaceScript(), 300, "{\n    \"sound_muted\": 1\n}\n");
    ASSERT_EQ(run.outcome.status, 0) << (run.outcome.err.empty() ? "" : run.outcome.err.back());
    const std::optional<listening_test::MixedOutput> output = listening_test::ReadDiskOutput(run.output);
    ASSERT_TRUE(output.has_value()) << run.output;
    std::set<std::string> met;
    for (const Moment& moment : ReadMoments(run.log))
        met.insert(moment.name);
    for (const char* expected : {"start", "run", "warning", "stone", "tap"})
        EXPECT_TRUE(met.count(expected) == 1) << "no " << expected << " in " << run.log;
    EXPECT_GT(output->Frames(), static_cast<size_t>(3 * kOutputRate));
    EXPECT_TRUE(output->IsSilent(0, output->Frames()));
}

}  // namespace
