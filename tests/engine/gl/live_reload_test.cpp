// Live reload in the real window under a virtual display: the game plays a copy of the assets, F5
// reloads the levels, an edit of a level file on disk is picked up by --watch and restarts the race with
// the edited level, and a broken edit leaves the last good level playing with the level check's lines in
// the log and on the screen. Skipped, with the reason, only where Xvfb cannot start.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stb_image.h>

#include "tests/engine/gl/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 270;
constexpr int kHeight = 585;
// Enough frames for the edits below to be seen many times over; the run then writes its last frame.
constexpr int kFrames = 1200;

std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = gl_test::ReadText(file);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

class LiveReload : public ::testing::Test {
protected:
    fs::path folder;
    fs::path assets;
    fs::path log;
    gl_test::XvfbDisplay display;
    pid_t game = -1;
    size_t seen = 0;

    void SetUp() override {
        folder = fs::temp_directory_path() / ("stonesprint-live-reload-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string skip;
        if (!display.Start(folder, skip))
            GTEST_SKIP() << skip;
        assets = folder / "assets";
        fs::copy(STONESPRINT_ASSETS_DIR, assets, fs::copy_options::recursive);
        log = folder / "game.log";
    }
    void TearDown() override {
        if (game > 0) {
            kill(game, SIGTERM);
            waitpid(game, nullptr, 0);
        }
        display.Stop();
        fs::remove_all(folder);
    }

    // Waits for the next log line (after those already seen) that `matches`; its text, or nullopt once
    // the game has ended without it.
    std::optional<std::string> NextLine(const std::function<bool(const std::string&)>& matches) {
        for (;;) {
            const bool hasEnded = game > 0 && waitpid(game, nullptr, WNOHANG) == game;
            if (hasEnded)
                game = -1;
            const std::vector<std::string> lines = LinesOf(log);
            for (; seen < lines.size(); ++seen) {
                if (matches(lines[seen]))
                    return lines[seen++];
            }
            if (game <= 0)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    static std::function<bool(const std::string&)> Containing(std::string words) {
        return [words](const std::string& line) { return line.find(words) != std::string::npos; };
    }
};

TEST_F(LiveReload, F5AndAnEditOnDiskRestartTheLevelAndABrokenEditKeepsTheLastGoodOne) {
    const fs::path script = folder / "f5.txt";
    std::ofstream(script) << "5 key f5 down\n6 key f5 up\n";
    const fs::path picture = folder / "last.png";
    game = gl_test::Spawn(
        {STONESPRINT_EXECUTABLE, "--assets", assets.string(), "--data-dir", (folder / "data").string(),
         "--level", "1", "--watch", "--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
         "--script", script.string(), "--frames", std::to_string(kFrames), "--screenshot", picture.string()},
        log);
    ASSERT_GT(game, 0);
    ASSERT_TRUE(NextLine(Containing("Watching 5 level files")));
    // F5: the same files again, the same level.
    ASSERT_TRUE(NextLine(Containing("Reloading the levels from disk (F5)")));
    const auto first = NextLine(Containing("Reloaded level 1 "));
    ASSERT_TRUE(first);
    EXPECT_NE(first->find("6 computer racers, the finish at z 60.00"), std::string::npos) << *first;

    // An edit on disk: the finish comes nearer, and the restarted race has it there.
    const fs::path level = assets / "levels/level1.json";
    Replace(level, R"("name": "FinishLine", "position": [0, 0, 60.0])",
            R"("name": "FinishLine", "position": [0, 0, 57.25])");
    ASSERT_TRUE(NextLine(Containing("Reloading the levels from disk (a level file changed)")));
    const auto edited = NextLine(Containing("Reloaded level 1 "));
    ASSERT_TRUE(edited);
    EXPECT_NE(edited->find("the finish at z 57.25"), std::string::npos) << *edited;

    // A broken edit: the check's line with its place in the file, and no reload.
    Replace(level, R"("name": "FinishLine")", R"("name" "FinishLine")");
    const auto problem = NextLine(Containing("levels/level1.json"));
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("line "), std::string::npos) << *problem;
    const auto kept = NextLine(Containing("Not reloaded"));
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("the last good level plays on"), std::string::npos) << *kept;

    // The run plays on to its last frame: no reload after the broken edit, and the panel on the screen.
    EXPECT_FALSE(NextLine([](const std::string& line) {
        return line.find("Reloaded level") != std::string::npos ||
               line.find("Reloading") != std::string::npos;
    }));
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(picture.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "the last frame was not written";
    // The panel: a dark red box across the screen, which the TapToPlay screen has nowhere.
    int panel = 0;
    for (int i = 0; i < width * height; ++i) {
        const int r = pixels[i * 3];
        const int g = pixels[i * 3 + 1];
        const int b = pixels[i * 3 + 2];
        panel += (r < 90 && r > g + 12 && r > b + 12 && g < 45) ? 1 : 0;
    }
    stbi_image_free(pixels);
    EXPECT_GT(panel, width * height / 20);
}

}  // namespace
