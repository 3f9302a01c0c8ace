#include "app/balance_report.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <span>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot_table.h"
#include "app/engine_setup.h"
#include "app/headless_runner.h"
#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_file.h"

namespace app {

namespace {

std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", digits, value);
    return text;
}

// One race of the report: race `index` (0-based) of a level with a bot.
struct BalanceRace {
    int32_t level = 0;
    BotKind bot = BotKind::Careful;
    int32_t index = 0;
};

// Level by level, bot by bot, race by race: the order of the rows and of the sums in each.
std::vector<BalanceRace> ListRaces(int32_t firstLevel, int32_t lastLevel, int32_t racesPerRow) {
    std::vector<BalanceRace> races;
    for (int32_t level = firstLevel; level <= lastLevel; ++level) {
        for (const BotType& bot : BotTypes()) {
            for (int32_t i = 0; i < racesPerRow; ++i)
                races.push_back({level, BotKind{bot.name}, i});
        }
    }
    return races;
}

// Plays one race afresh on the thread's runtime: the runtime is reset to the race's seed and the settings
// a race before it saved are gone first, so the race depends on its level, bot and seed only, never on
// which races the same thread played before; only what the runtime read from disk is kept.
std::optional<RaceResult> PlayRace(const BalanceRun& run, const BalanceRace& entry, engine::Runtime& runtime,
                                   const std::filesystem::path& dataDirectory, RaceHeat* heat) {
    std::error_code error;
    std::filesystem::remove(dataDirectory / "settings.json", error);
    HeadlessRun race;
    race.scene = run.scene;
    race.assetsDirectory = run.assetsDirectory;
    race.dataDirectory = dataDirectory;
    race.seed = run.seed + static_cast<uint64_t>(entry.index);
    // Each race starts afresh on this level: a win would otherwise move on to the next.
    race.startLevel = entry.level - 1;
    race.races = 1;
    race.bot = entry.bot;
    race.reactionSeconds = run.reactionSeconds;
    race.writesAnalyticsFile = false;
    race.heat = heat;
    race.runtime = &runtime;
    std::optional<RaceResult> played;
    if (!RunHeadless(race, [&](const RaceResult& result) { played = result; }))
        return std::nullopt;
    return played;
}

// The log lines of the race a worker thread is playing (null: none).
thread_local std::vector<engine::LogLine>* raceLines = nullptr;

// While the races play, each race's log lines are held and written when it ends, so one race's lines stay
// together; of races that fail together (the memory running out on every thread at once) only the first
// one's lines are written, not one copy per thread.
class HeldRaceLog {
public:
    HeldRaceLog() {
        previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (raceLines == nullptr) {
                if (previous)
                    previous(level, text);
                return;
            }
            try {
                raceLines->push_back({level, std::string(text)});
            } catch (const std::bad_alloc&) {
                // Out of memory, the line is lost; the race's failure still ends the report.
            }
        });
    }
    ~HeldRaceLog() { engine::Log::SetSink(std::move(previous)); }
    HeldRaceLog(const HeldRaceLog&) = delete;
    HeldRaceLog& operator=(const HeldRaceLog&) = delete;

    // Writes a race's lines, or drops them when it failed after another race's failure was written. True
    // when this is the failure the report tells.
    bool Release(std::vector<engine::LogLine>& lines, bool hasFailed) {
        raceLines = nullptr;
        const bool isDropped = hasFailed && isFailureTold.exchange(true);
        if (!isDropped) {
            for (const engine::LogLine& line : lines)
                engine::Log::Write(line.level, line.text);
        }
        lines.clear();
        return hasFailed && !isDropped;
    }

private:
    engine::Log::Sink previous;
    std::atomic<bool> isFailureTold{false};
};

// What a worker's failure is called in the one line that ends the report.
std::string FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "a race failed";
    }
}

// Every race of the list, each result at the race's own place; nullopt when one could not be played.
// Threads take the next race not yet taken, so a slow race never holds the others up. The calling thread
// plays too, so the report comes out even when the system can make no other thread.
std::optional<std::vector<RaceResult>> PlayRaces(const BalanceRun& run,
                                                 const std::vector<BalanceRace>& races) {
    std::vector<std::optional<RaceResult>> results(races.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> hasFailed{false};
    std::mutex failureLock;
    std::exception_ptr failure;
    HeldRaceLog log;
    auto work = [&](int32_t worker) {
        std::vector<engine::LogLine> lines;
        try {
            const std::filesystem::path folder = run.dataDirectory / ("worker" + std::to_string(worker));
            std::error_code error;
            std::filesystem::create_directories(folder, error);
            // One runtime a thread for all its races: the scene, level and asset files are read once.
            engine::RuntimeOptions options;
            options.assetsDirectory = run.assetsDirectory;
            options.dataDirectory = folder;
            options.seed = run.seed;
            engine::Runtime runtime(options);
            RegisterAllComponents(runtime.Components());
            while (!hasFailed.load()) {
                const size_t i = next.fetch_add(1);
                if (i >= races.size())
                    break;
                raceLines = &lines;
                // Each race has its own heat: the threads never share one.
                results[i] = PlayRace(run, races[i], runtime, folder,
                                      run.heats != nullptr ? &(*run.heats)[i] : nullptr);
                if (!results[i])
                    hasFailed = true;
                log.Release(lines, !results[i]);
            }
        } catch (...) {
            if (log.Release(lines, true)) {
                const std::lock_guard guard(failureLock);
                failure = std::current_exception();
            }
            hasFailed = true;
        }
    };
    const auto threads = static_cast<int32_t>(
        std::clamp<size_t>(static_cast<size_t>(std::max(run.jobs, 1)), 1, std::max<size_t>(races.size(), 1)));
    const WorkerStarter start = run.startWorker ? run.startWorker : [](std::function<void()> body) {
        return std::thread(std::move(body));
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads - 1));
    for (int32_t worker = 1; worker < threads; ++worker) {
        try {
            workers.push_back(start([&work, worker] { work(worker); }));
        } catch (const std::exception& error) {
            // Out of threads (a process limit, the memory for a stack): the ones made share the races.
            engine::Log::Info("stonesprint: --balance plays on " + std::to_string(worker) + " of " +
                              std::to_string(threads) + " threads: no more could be made (" + error.what() +
                              ")");
            break;
        }
    }
    work(0);
    for (std::thread& worker : workers)
        worker.join();
    if (failure) {
        engine::Log::Error("stonesprint: --balance: " + FailureText(failure));
        return std::nullopt;
    }
    if (hasFailed)
        return std::nullopt;
    std::vector<RaceResult> played;
    played.reserve(results.size());
    for (std::optional<RaceResult>& result : results)
        played.push_back(*result);
    return played;
}

}  // namespace

std::optional<int32_t> CountLevels(const std::filesystem::path& scene) {
    // Read as the scene loader reads it: a named pipe or a device is refused, never waited on.
    std::string problem;
    const std::optional<std::string> bytes =
        engine::ReadRegularFile(scene, engine::FileKind::Scene, &problem);
    const std::optional<nlohmann::json> parsed =
        bytes ? engine::ParseJson(*bytes, &problem, engine::kMaxSceneJsonDepth) : std::nullopt;
    if (!parsed) {
        engine::Log::Error(scene.string() + ": " + problem);
        return std::nullopt;
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        engine::Log::Error(scene.string() + ": not a scene file");
        return std::nullopt;
    }
    for (const nlohmann::json& object : document["objects"]) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array())
            continue;
        for (const nlohmann::json& component : object["components"]) {
            if (component.is_object() && component.value("type", "") == "LevelManager" &&
                component.contains("levels") && component["levels"].is_array() &&
                !component["levels"].empty()) {
                return static_cast<int32_t>(component["levels"].size());
            }
        }
    }
    engine::Log::Error(scene.string() + ": no LevelManager with levels");
    return std::nullopt;
}

std::optional<std::vector<BalanceRow>> RunBalance(const BalanceRun& run) {
    const std::optional<int32_t> levels = CountLevels(run.scene);
    if (!levels)
        return std::nullopt;
    if (run.onlyLevel && (*run.onlyLevel < 1 || *run.onlyLevel > *levels)) {
        engine::Log::Error(run.scene.string() + ": no level " + std::to_string(*run.onlyLevel) +
                           ", the scene has levels 1 to " + std::to_string(*levels));
        return std::nullopt;
    }
    std::string problem;
    const auto targets = ReadBalanceTargets(run.assetsDirectory, run.scene, problem);
    if (!targets) {
        engine::Log::Error(problem);
        return std::nullopt;
    }
    const int32_t firstLevel = run.onlyLevel.value_or(1);
    const int32_t lastLevel = run.onlyLevel.value_or(*levels);
    std::error_code error;
    std::filesystem::create_directories(run.dataDirectory, error);
    const std::vector<BalanceRace> races = ListRaces(firstLevel, lastLevel, run.races);
    if (run.heats != nullptr)
        run.heats->assign(races.size(), RaceHeat{});
    const std::optional<std::vector<RaceResult>> played = PlayRaces(run, races);
    if (!played)
        return std::nullopt;

    // Summed in the order of the list, so the means come out the same to the last bit however the races
    // were shared out between threads.
    std::vector<BalanceRow> rows;
    const size_t perRow = static_cast<size_t>(std::max(run.races, 0));
    size_t first = 0;
    for (int32_t level = firstLevel; level <= lastLevel; ++level) {
        const std::span<const BotType> bots = BotTypes();
        for (size_t slot = 0; slot < bots.size(); ++slot) {
            BalanceRow row;
            row.level = level;
            row.bot = BotKind{bots[slot].name};
            int32_t wins = 0;
            double places = 0.0;
            double seconds = 0.0;
            double stone = 0.0;
            for (size_t i = first; i < first + perRow; ++i) {
                const RaceResult& result = (*played)[i];
                wins += result.isWon ? 1 : 0;
                places += result.place;
                seconds += result.raceSeconds;
                stone += result.turnedToStone;
            }
            first += perRow;
            const double count = run.races > 0 ? static_cast<double>(run.races) : 1.0;
            row.races = run.races;
            row.winRate = wins / count;
            row.meanPlace = places / count;
            row.meanRaceSeconds = seconds / count;
            row.meanTurnedToStone = stone / count;
            const WinRateBand interval = WilsonInterval(wins, run.races);
            row.winRateLow = interval.least;
            row.winRateHigh = interval.most;
            const auto& levelTargets = (*targets)[static_cast<size_t>(level - 1)];
            if (slot < levelTargets.size())
                row.target = levelTargets[slot];
            rows.push_back(row);
        }
    }
    return rows;
}

WinRateBand WilsonInterval(int32_t wins, int32_t races) {
    if (races <= 0)
        return {0.0, 1.0};
    constexpr double z = 1.959963984540054;
    const double n = races;
    const double rate = std::clamp(wins / n, 0.0, 1.0);
    const double spread = z * z / n;
    const double centre = (rate + spread / 2.0) / (1.0 + spread);
    const double half = z * std::sqrt(rate * (1.0 - rate) / n + z * z / (4.0 * n * n)) / (1.0 + spread);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

std::optional<bool> PassesTarget(const BalanceRow& row) {
    if (!row.target)
        return std::nullopt;
    // Compared in whole tenths of a percent, as the table shows them, so a printed 70.0% passes 0.7.
    const auto tenths = [](double rate) { return std::llround(rate * 1000.0); };
    return tenths(row.winRate) >= tenths(row.target->least) && tenths(row.winRate) <= tenths(row.target->most);
}

namespace {

std::string Percent(double rate) {
    return Fixed(rate * 100.0, 1) + "%";
}

std::string BandText(const std::optional<WinRateBand>& band) {
    return band ? Percent(band->least) + "-" + Percent(band->most) : "-";
}

std::string ResultText(const BalanceRow& row) {
    const std::optional<bool> passes = PassesTarget(row);
    return passes ? (*passes ? "pass" : "FAIL") : "-";
}

}  // namespace

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    std::ostringstream out;
    char line[256];
    std::snprintf(line, sizeof(line), "%-5s  %-8s  %5s  %8s  %13s  %10s  %11s  %10s  %13s  %6s\n", "level", "bot",
                  "races", "win rate", "95% interval", "mean place", "mean race s", "mean stone", "target",
                  "result");
    out << line;
    for (const BalanceRow& row : rows) {
        const std::string interval = Percent(row.winRateLow) + "-" + Percent(row.winRateHigh);
        std::snprintf(line, sizeof(line), "%5d  %-8s  %5d  %7.1f%%  %13s  %10.2f  %11.2f  %10.2f  %13s  %6s\n",
                      row.level, std::string(BotName(row.bot)).c_str(), row.races, row.winRate * 100.0,
                      interval.c_str(), row.meanPlace, row.meanRaceSeconds, row.meanTurnedToStone,
                      BandText(row.target).c_str(), ResultText(row).c_str());
        out << line;
    }
    return out.str();
}

std::string BalanceJson(const std::vector<BalanceRow>& rows) {
    std::ostringstream out;
    for (const BalanceRow& row : rows) {
        out << "{\"level\":" << row.level << ",\"bot\":\"" << BotName(row.bot) << "\",\"races\":" << row.races
            << ",\"winRate\":" << Fixed(row.winRate, 4) << ",\"meanPlace\":" << Fixed(row.meanPlace, 4)
            << ",\"meanRaceSeconds\":" << Fixed(row.meanRaceSeconds, 4)
            << ",\"meanTurnedToStone\":" << Fixed(row.meanTurnedToStone, 4)
            << ",\"winRateLow\":" << Fixed(row.winRateLow, 4) << ",\"winRateHigh\":" << Fixed(row.winRateHigh, 4);
        if (row.target) {
            out << ",\"target\":[" << Fixed(row.target->least, 4) << "," << Fixed(row.target->most, 4)
                << "],\"pass\":" << (*PassesTarget(row) ? "true" : "false");
        } else {
            out << ",\"target\":null,\"pass\":null";
        }
        out << "}\n";
    }
    return out.str();
}

}  // namespace app
