#include "app/balance_report.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot_table.h"
#include "app/headless_runner.h"
#include "engine/core/bounded_file.h"
#include "engine/core/json_document.h"
#include "engine/core/log.h"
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
std::vector<BalanceRace> ListRaces(int32_t levels, int32_t racesPerRow) {
    std::vector<BalanceRace> races;
    for (int32_t level = 1; level <= levels; ++level) {
        for (const BotType& bot : BotTypes()) {
            for (int32_t i = 0; i < racesPerRow; ++i)
                races.push_back({level, BotKind{bot.name}, i});
        }
    }
    return races;
}

// Plays one race afresh in `dataDirectory`: the settings a race before it saved there are gone first, so
// the race depends on its level, bot and seed only, never on which races the same thread played before.
std::optional<RaceResult> PlayRace(const BalanceRun& run, const BalanceRace& entry,
                                   const std::filesystem::path& dataDirectory) {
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
            while (!hasFailed.load()) {
                const size_t i = next.fetch_add(1);
                if (i >= races.size())
                    break;
                raceLines = &lines;
                results[i] = PlayRace(run, races[i], folder);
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

std::string_view BotColour(BotKind bot) {
    const BotType* type = FindBotType(bot.name);
    return type != nullptr ? type->colour : "#000000";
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
    std::error_code error;
    std::filesystem::create_directories(run.dataDirectory, error);
    const std::vector<BalanceRace> races = ListRaces(*levels, run.races);
    const std::optional<std::vector<RaceResult>> played = PlayRaces(run, races);
    if (!played)
        return std::nullopt;

    // Summed in the order of the list, so the means come out the same to the last bit however the races
    // were shared out between threads.
    std::vector<BalanceRow> rows;
    const size_t perRow = static_cast<size_t>(std::max(run.races, 0));
    size_t first = 0;
    for (int32_t level = 1; level <= *levels; ++level) {
        for (const BotType& bot : BotTypes()) {
            BalanceRow row;
            row.level = level;
            row.bot = BotKind{bot.name};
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
            rows.push_back(row);
        }
    }
    return rows;
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof(line), "%-5s  %-8s  %5s  %8s  %10s  %11s  %10s\n", "level", "bot", "races",
                  "win rate", "mean place", "mean race s", "mean stone");
    out << line;
    for (const BalanceRow& row : rows) {
        std::snprintf(line, sizeof(line), "%5d  %-8s  %5d  %7.1f%%  %10.2f  %11.2f  %10.2f\n", row.level,
                      std::string(BotName(row.bot)).c_str(), row.races, row.winRate * 100.0, row.meanPlace,
                      row.meanRaceSeconds, row.meanTurnedToStone);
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
            << ",\"meanTurnedToStone\":" << Fixed(row.meanTurnedToStone, 4) << "}\n";
    }
    return out.str();
}

std::string BalanceSvg(const std::vector<BalanceRow>& rows) {
    constexpr double kBarWidth = 24.0;
    constexpr double kGroupGap = 28.0;
    constexpr double kChartHeight = 200.0;
    constexpr double kLeft = 50.0;
    constexpr double kTop = 30.0;
    int32_t levels = 0;
    for (const BalanceRow& row : rows)
        levels = std::max(levels, row.level);
    const std::span<const BotType> bots = BotTypes();
    const double groupWidth = kBarWidth * bots.size() + kGroupGap;
    const double width = kLeft + groupWidth * levels + 140.0;
    const double height = kTop + kChartHeight + 50.0;
    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Fixed(width, 0) << "\" height=\""
        << Fixed(height, 0) << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<text x=\"" << kLeft << "\" y=\"18\">Win rate per level and bot</text>\n";
    for (int32_t percent = 0; percent <= 100; percent += 25) {
        const double y = kTop + kChartHeight * (1.0 - percent / 100.0);
        out << "<line x1=\"" << kLeft << "\" y1=\"" << Fixed(y, 1) << "\" x2=\"" << Fixed(width - 140.0, 1)
            << "\" y2=\"" << Fixed(y, 1) << "\" stroke=\"#dddddd\"/>\n";
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << Fixed(y + 4, 1) << "\" text-anchor=\"end\">"
            << percent << "%</text>\n";
    }
    for (const BalanceRow& row : rows) {
        size_t slot = 0;
        for (; slot < bots.size() && bots[slot].name != row.bot.name; ++slot) {
        }
        const double x = kLeft + kGroupGap / 2 + groupWidth * (row.level - 1) + kBarWidth * slot;
        const double barHeight = kChartHeight * std::clamp(row.winRate, 0.0, 1.0);
        out << "<rect x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(kTop + kChartHeight - barHeight, 1)
            << "\" width=\"" << Fixed(kBarWidth - 2, 1) << "\" height=\"" << Fixed(barHeight, 1)
            << "\" fill=\"" << BotColour(row.bot) << "\"><title>level " << row.level << ", "
            << BotName(row.bot) << ": " << Fixed(row.winRate * 100.0, 1) << "%</title></rect>\n";
    }
    for (int32_t level = 1; level <= levels; ++level) {
        const double x = kLeft + kGroupGap / 2 + groupWidth * (level - 1) + kBarWidth * bots.size() / 2;
        out << "<text x=\"" << Fixed(x, 1) << "\" y=\"" << Fixed(kTop + kChartHeight + 18, 1)
            << "\" text-anchor=\"middle\">level " << level << "</text>\n";
    }
    for (size_t slot = 0; slot < bots.size(); ++slot) {
        const double y = kTop + 20.0 * slot;
        out << "<rect x=\"" << Fixed(width - 120.0, 1) << "\" y=\"" << Fixed(y, 1)
            << "\" width=\"12\" height=\"12\" fill=\"" << bots[slot].colour << "\"/>\n";
        out << "<text x=\"" << Fixed(width - 102.0, 1) << "\" y=\"" << Fixed(y + 11, 1) << "\">"
            << bots[slot].name << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace app
