// The balance report on several threads: --jobs is checked like every other value, and the report (its
// JSON rows and its chart) comes out byte for byte the same for one, two, four and eight threads (eight
// share sixteen races, so each thread plays races one after another on its runtime).

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <span>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/balance_report.h"
#include "app/bot_table.h"
#include "app/command_line.h"
#include "engine/core/log.h"
#include "tests/app/parsed_command_line.h"
#include "tests/app/temp_folder.h"

namespace {

using app_test::Parse;
using app_test::Parsed;

TEST(BalanceJobs, ABadJobsValueIsRefusedWithOneLineAndStatusTwo) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--balance", "--jobs", "0"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"0\"\n"},
        {{"--balance", "--jobs", "1025"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"1025\"\n"},
        {{"--balance", "--jobs", "-2"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"-2\"\n"},
        {{"--balance", "--jobs", "2.5"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"2.5\"\n"},
        {{"--balance", "--jobs", "4 "},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"4 \"\n"},
        {{"--balance", "--jobs", ""}, "stonesprint: --jobs takes a whole number from 1 to 1024, not \"\"\n"},
        {{"--balance", "--jobs", "99999999999"},
         "stonesprint: --jobs takes a whole number from 1 to 1024, not \"99999999999\"\n"},
        // Single races go on one from the other; only the balance report has races to share out.
        {{"--headless", "--jobs", "4"}, "stonesprint: --jobs takes --balance with it, not \"4\"\n"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(args[1] + " " + args[2]);
        const Parsed parsed = Parse(args);
        ASSERT_TRUE(std::holds_alternative<int>(parsed.result));
        EXPECT_EQ(std::get<int>(parsed.result), app::kBadCommandLine);
        EXPECT_EQ(parsed.err, line);
        EXPECT_EQ(parsed.out, "");
    }
}

TEST(BalanceJobs, JobsDefaultsToTheMachinesCoresAndTakesAGivenCount) {
    const Parsed defaults = Parse({"--balance"});
    ASSERT_TRUE(std::holds_alternative<app::CommandLine>(defaults.result)) << defaults.err;
    const int32_t cores = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(std::get<app::CommandLine>(defaults.result).jobs, std::min(cores, 1024));

    for (const char* given : {"1", "3", "1024"}) {
        const Parsed parsed = Parse({"--balance", "--jobs", given});
        ASSERT_TRUE(std::holds_alternative<app::CommandLine>(parsed.result)) << parsed.err;
        EXPECT_EQ(std::get<app::CommandLine>(parsed.result).jobs, std::stoi(given));
    }

    const Parsed help = Parse({"--help"});
    EXPECT_NE(help.out.find("--jobs N"), std::string::npos) << help.out;
}

// A race that cannot be set up stops the report on every thread: no rows, and the run ends. Races failing
// at once on several threads say why once, as one thread would.
TEST(BalanceJobs, ARaceThatCannotBeLoadedEndsTheReportWithoutRowsWhateverTheThreads) {
    app_test::TempFolder folder;
    std::ofstream(folder.Path() / "broken.json")
        << R"({"objects": [{"name": "M", "components": [{"type": "LevelManager", "levels": ["Level1"]},)"
        << R"( {"type": "NoSuchComponent"}]}]})";
    for (int32_t jobs : {1, 4, 8}) {
        SCOPED_TRACE(jobs);
        app::BalanceRun run;
        run.scene = folder.Path() / "broken.json";
        run.assetsDirectory = STONESPRINT_ASSETS_DIR;
        run.dataDirectory = folder.Path() / ("data" + std::to_string(jobs));
        run.races = 3;
        run.jobs = jobs;
        engine::LogCapture log;
        EXPECT_EQ(app::RunBalance(run), std::nullopt);
        ASSERT_EQ(log.Errors().size(), 1u) << ::testing::PrintToString(log.Errors());
        EXPECT_NE(log.Errors()[0].find("NoSuchComponent"), std::string::npos) << log.Errors()[0];
    }
}

// Standard output of stonesprint run with `args`; standard error goes to a file in `folder`.
std::string StonesprintOutput(const std::vector<std::string>& args, const std::filesystem::path& folder,
                              int& status) {
    std::string command = "'" STONESPRINT_EXECUTABLE "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    command += " 2>'" + (folder / "stderr.txt").string() + "'";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, read);
    const int result = pclose(pipe);
    status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    return out;
}

std::string FileText(const std::filesystem::path& file) {
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

// The main scene with only the levels named, written into `folder`; so that a report stays short.
std::filesystem::path TrimmedScene(const std::filesystem::path& folder,
                                   const std::vector<std::string>& levels) {
    std::ifstream mainScene(STONESPRINT_ASSETS_DIR "/scenes/main.json");
    nlohmann::json scene = nlohmann::json::parse(mainScene);
    bool isTrimmed = false;
    for (nlohmann::json& object : scene["objects"]) {
        if (!object.contains("components"))
            continue;
        for (nlohmann::json& component : object["components"]) {
            if (component.value("type", "") == "LevelManager") {
                component["levels"] = levels;
                isTrimmed = true;
            }
        }
    }
    EXPECT_TRUE(isTrimmed);
    const auto sceneFile = folder / "trimmed.json";
    std::ofstream(sceneFile) << scene.dump();
    return sceneFile;
}

TEST(BalanceJobs, OneTwoFourAndEightThreadsPrintTheSameRowsAndDrawTheSameChart) {
    app_test::TempFolder folder;
    const auto sceneFile = TrimmedScene(folder.Path(), {"Level1", "Level2"});

    std::vector<std::string> outputs;
    std::vector<std::string> charts;
    for (const char* jobs : {"1", "2", "4", "8"}) {
        SCOPED_TRACE(jobs);
        const auto own = folder.Path() / ("jobs" + std::string(jobs));
        std::filesystem::create_directories(own);
        int status = -1;
        outputs.push_back(
            StonesprintOutput({"--balance", "--races", "2", "--seed", "5", "--jobs", jobs, "--json",
                               "--scene", sceneFile.string(), "--plot", (own / "chart.svg").string(),
                               "--data-dir", (own / "data").string()},
                              own, status));
        EXPECT_EQ(status, 0) << FileText(own / "stderr.txt");
        charts.push_back(FileText(own / "chart.svg"));
    }
    // Two levels with every bot of the table each, in the table's order, every row played in full.
    const std::span<const app::BotType> bots = app::BotTypes();
    std::istringstream lines(outputs[0]);
    size_t rows = 0;
    for (std::string line; std::getline(lines, line); ++rows) {
        const nlohmann::json row = nlohmann::json::parse(line);
        EXPECT_EQ(row["races"], 2) << line;
        EXPECT_EQ(row["level"], rows < bots.size() ? 1 : 2) << line;
        EXPECT_EQ(row["bot"], std::string(bots[rows % bots.size()].name)) << line;
    }
    EXPECT_EQ(rows, 2 * bots.size()) << outputs[0];
    EXPECT_NE(charts[0].find("<svg "), std::string::npos);
    for (size_t i = 1; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[i], outputs[0]);
        EXPECT_EQ(charts[i], charts[0]);
    }
}

// Makes `made` threads, then fails as the system does when a process may have no more.
app::WorkerStarter RunsOutAfter(int32_t made) {
    return [made, count = std::make_shared<int32_t>(0)](std::function<void()> work) {
        if ((*count)++ >= made)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
}

// Threads the system will not make leave their races to the ones it did make (the calling thread at
// least): the same report, and one line saying how many play.
TEST(BalanceJobs, ThreadsThatCannotBeMadeLeaveTheirRacesToTheOnesThatCould) {
    app_test::TempFolder folder;
    app::BalanceRun run;
    run.scene = TrimmedScene(folder.Path(), {"Level1"});
    run.assetsDirectory = STONESPRINT_ASSETS_DIR;
    run.races = 2;
    run.seed = 3;
    run.dataDirectory = folder.Path() / "one";
    const auto alone = app::RunBalance(run);
    ASSERT_TRUE(alone);

    for (const int32_t made : {0, 2}) {
        SCOPED_TRACE(made);
        run.dataDirectory = folder.Path() / ("made" + std::to_string(made));
        run.jobs = 6;
        run.startWorker = RunsOutAfter(made);
        engine::LogCapture log;
        const auto rows = app::RunBalance(run);
        ASSERT_TRUE(rows);
        EXPECT_EQ(app::BalanceJson(*rows), app::BalanceJson(*alone));
        EXPECT_TRUE(log.Errors().empty());
        std::vector<std::string> said;
        for (const std::string& line : log.Infos()) {
            if (line.starts_with("stonesprint: "))
                said.push_back(line);
        }
        EXPECT_EQ(said,
                  std::vector<std::string>{"stonesprint: --balance plays on " + std::to_string(made + 1) +
                                           " of 6 threads: no more could be made (Resource "
                                           "temporarily unavailable)"});
    }
}

}  // namespace
