/*
 * Turns the race's signals into JSON lines stamped with the mixer's clock. Listeners attached to
 * racers, crates, the watcher and the race manager look the log up on their runtime and call
 * Write, which queues a line still lacking its closing brace. AfterFrame adds the start of the
 * player's run, then completes the queued lines with the frame's start and end clocks and streams
 * them out. BeforeFrame therefore has to come before the frame's signals, AfterFrame after them,
 * and Finish last.
 */
#include "app/sound_log.h"

#include <cmath>
#include <cstdio>

#include "app/streamed_file.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/flow/flow_links.h"
#include "game/flow/game_manager.h"
#include "game/racers/base_character.h"
#include "game/racers/player.h"
#include "game/racers/pushable.h"
#include "game/racers/racer_links.h"
#include "game/watcher/looker.h"
#include "game/watcher/watcher_links.h"

namespace app {
namespace {

// Looked up at each signal, so a listener holds no pointer to the log; on a runtime without one
// this is null and the listener writes nothing.
SoundLog* LogOf(const engine::Component& anyone) {
    return anyone.GetRuntime().GetSystem<SoundLog>();
}

const char* WhoIs(const game::BaseCharacter& racer) {
    return racer.IsPlayer() ? "player" : "ai";
}

// One listener for every racer signal that needs only a name. `moment` is the address of a named
// constant because a string literal cannot be a template argument; `Rest` takes, and ignores,
// whatever else the signal passes, such as the crate of a push.
template <const char* const* moment, class... Rest>
void WriteRacerMoment(game::BaseCharacter& racer, Rest&...) {
    if (SoundLog* log = LogOf(racer))
        log->Write(*moment, WhoIs(racer));
}

constexpr const char* kStrike = "strike";
constexpr const char* kStone = "stone";
constexpr const char* kFreed = "freed";
constexpr const char* kPush = "push";
constexpr const char* kPunch = "punch";
constexpr const char* kFinish = "finish";

void ListenToRacer(game::BaseCharacter& racer) {
    racer.OnStruckEvent.Add(&WriteRacerMoment<&kStrike>);
    racer.OnTurnedToStoneEvent.Add(&WriteRacerMoment<&kStone>);
    // A lambda, since the two counts go into the line: taps 2 of 5 adds `,"taps":2,"needed":5`.
    racer.OnStoneTappedEvent.Add([](game::BaseCharacter& stone, int32_t taps, int32_t needed) {
        if (SoundLog* log = LogOf(stone))
            log->Write("tap", WhoIs(stone),
                       ",\"taps\":" + std::to_string(taps) + ",\"needed\":" + std::to_string(needed));
    });
    racer.OnFreedEvent.Add(&WriteRacerMoment<&kFreed>);
    racer.OnPushStartedEvent.Add(&WriteRacerMoment<&kPush, game::Pushable>);
    // Heard at the racer that takes the punch, as the race's sound places it.
    racer.OnHitEvent.Add(&WriteRacerMoment<&kPunch, game::BaseCharacter>);
    racer.OnFinishedEvent.Add(&WriteRacerMoment<&kFinish>);
}

void ListenToCrate(game::Pushable& crate) {
    crate.OnStruckWallEvent.Add([](game::Pushable& struck, float impulse) {
        if (SoundLog* log = LogOf(struck)) {
            char text[48];
            // The leading comma continues the object Write has begun: an impulse of 12.3456 adds
            // `,"impulse":12.346`.
            std::snprintf(text, sizeof text, ",\"impulse\":%.3f", static_cast<double>(impulse));
            log->Write("crate_hit", "crate", text);
        }
    });
}

void ListenToWatcher(game::Looker& watcher) {
    watcher.OnTurnStartedEvent.Add([](game::Looker& looker) {
        if (SoundLog* log = LogOf(looker))
            log->Write("warning", "watcher");
    });
    // The music ducks while the watcher looks, and comes back when its back is turned.
    watcher.OnLookStartedEvent.Add([](game::Looker& looker) {
        if (SoundLog* log = LogOf(looker))
            log->Write("look", "watcher");
    });
    watcher.OnTurnedBackEvent.Add([](game::Looker& looker) {
        if (SoundLog* log = LogOf(looker))
            log->Write("turned_back", "watcher");
    });
}

void ListenToRace(game::GameManager& race) {
    race.OnLevelStartedEvent.Add([](game::GameManager& manager) {
        if (SoundLog* log = LogOf(manager))
            log->Write("start", "race");
    });
    race.OnLevelWonEvent.Add([](game::GameManager& manager, int32_t) {
        if (SoundLog* log = LogOf(manager))
            log->Write("win", "race");
    });
    race.OnLevelLostEvent.Add([](game::GameManager& manager, int32_t) {
        if (SoundLog* log = LogOf(manager))
            log->Write("lose", "race");
    });
}

}  // namespace

// `partial` is built from the member, because the parameter of the same name has already been
// moved from; "a.log" gives "a.log.partial".
SoundLog::SoundLog(std::filesystem::path file, MixerClock clock)
    : file(std::move(file)), partial(this->file.string() + ".partial"), clock(std::move(clock)) {}

SoundLog* SoundLog::Open(engine::Runtime& runtime, const std::filesystem::path& file, MixerClock clock,
                         std::string& problem) {
    SoundLog& log = runtime.AddSystem<SoundLog>(file, std::move(clock));
    // Binary mode keeps each newline a single byte on every platform, and `trunc` drops what an
    // earlier run left in the partial file.
    log.out.open(log.partial, std::ios::binary | std::ios::trunc);
    if (!log.out) {
        problem = "cannot create " + log.partial.string();
        return nullptr;
    }
    return &log;
}

void SoundLog::ListenForMoments() {
    game::RacerLinks::AddConnector(&ListenToRacer);
    game::RacerLinks::AddPushableConnector(&ListenToCrate);
    game::WatcherLinks::AddConnector(&ListenToWatcher);
    game::FlowLinks::AddConnector(&ListenToRace);
}

// Reads the clock at the call, so moments of one frame can differ in `mixed`. The text goes in
// unescaped: names and `extra` must already be valid inside JSON.
void SoundLog::Write(const char* moment, const char* who, const std::string& extra) {
    char head[160];
    std::snprintf(head, sizeof head,
                  "{\"frame\":%lld,\"time\":%.4f,\"mixed\":%llu,\"moment\":\"%s\",\"who\":\"%s\"",
                  static_cast<long long>(frame), engine::Time::GameTime(),
                  static_cast<unsigned long long>(clock()), moment, who);
    pending.push_back(head + extra);
}

void SoundLog::BeforeFrame(int64_t number) {
    frame = number;
    frameStart = clock();
}

// Without a race manager or a player the player counts as not running, so the next time it is seen
// running gives a new "run" line.
void SoundLog::AfterFrame(engine::Runtime& runtime) {
    const auto* manager = runtime.GetScene().FindFirst<game::GameManager>();
    const game::Player* player = manager != nullptr ? manager->player.Get() : nullptr;
    // As the race's sound hears a run: moving, not standing, not stone, not over the line. Seen once the
    // frame is over, so its clock is the frame's start.
    const bool isRunning = player != nullptr && player->IsMobile() && !player->IsIdle() &&
                           !player->HasTurnedToStone() && !player->didFinish;
    // Only the change from not running to running is logged: running over frames 10 to 50 gives
    // one line, at frame 10.
    if (isRunning && !wasPlayerRunning) {
        char head[96];
        std::snprintf(head, sizeof head, "{\"frame\":%lld,\"time\":%.4f,\"mixed\":%llu,",
                      static_cast<long long>(frame), engine::Time::GameTime(),
                      static_cast<unsigned long long>(frameStart));
        pending.push_back(std::string(head) + "\"moment\":\"run\",\"who\":\"player\"");
    }
    wasPlayerRunning = isRunning;
    // Read once, so every line of the frame carries the same `frame_end`; this piece also closes
    // the JSON object and ends the line.
    const std::string frameClock = ",\"frame_start\":" + std::to_string(frameStart) +
                                   ",\"frame_end\":" + std::to_string(clock()) + "}\n";
    for (const std::string& line : pending)
        out << line << frameClock;
    pending.clear();
}

// Lines still in `pending` are not written here, so the last frame needs its AfterFrame first.
bool SoundLog::Finish(std::string& problem) {
    return FinishStreamedFile(out, partial, file, problem);
}

}  // namespace app
