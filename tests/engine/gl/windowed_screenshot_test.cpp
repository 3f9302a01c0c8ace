// The real executable under a virtual display: Xvfb started here, Mesa's software OpenGL, and four
// scripted runs of `stonesprint --screenshot`: the TapToPlay screen, a race just after a tap and a held
// drag on the joystick, the same hold kept until the watcher has turned the racers to stone, and a race
// played to its end. Where things are on the screen comes from the main scene itself, laid out headless
// at the same size, so the checks follow the scene when it moves things. Skipped, with the reason, only
// where Xvfb cannot start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "app/engine_setup.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_event_system.h"
#include "tests/engine/gl/xvfb_display.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
// A frame of seed 1's first race in which the watcher looks (the tap comes at frame 45).
constexpr int kLookFrame = 248;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    int Luminance() const { return (r * 3 + g * 6 + b) / 10; }
    int Chroma() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

// A rectangle in picture pixels (top-left origin).
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb At(int x, int y) const {
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
    template <class Test>
    int Count(const Box& box, Test test) const {
        int count = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, height); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, width); ++x)
                count += test(At(x, y)) ? 1 : 0;
        }
        return count;
    }
    Box Whole() const { return {0, 0, width, height}; }
};

// Where the main scene puts what the checks look at, at the test's window size.
struct Layout {
    Box tapText;
    Box rankingBoard;
    Box button;  // Next and Retry share their place
    Rgb nextColor;
    Rgb retryColor;
    glm::vec2 joystickCentre{0.0f};  // window pixels
    float joystickSize = 0.0f;
    // The highest picture row the joystick can be drawn on: the camera frames the player above it.
    int joystickReachTop = 0;
};

Box ToBox(const engine::UiRect& rect) {
    return {static_cast<int>(std::floor(rect.min.x)), static_cast<int>(std::floor(kHeight - rect.max.y)),
            static_cast<int>(std::ceil(rect.max.x)), static_cast<int>(std::ceil(kHeight - rect.min.y))};
}

Rgb ToRgb(const glm::vec4& color) {
    return {static_cast<int>(std::lround(color.x * 255)), static_cast<int>(std::lround(color.y * 255)),
            static_cast<int>(std::lround(color.z * 255))};
}

std::optional<Layout> ReadLayout(const fs::path& data, std::string& problem) {
    engine::RuntimeOptions options;
    options.dataDirectory = data;
    engine::Runtime runtime(options);
    app::RegisterAllComponents(runtime.Components());
    app::InstallSystems(runtime, {.writesAnalyticsFile = false});
    runtime.GetSystem<engine::UiEventSystem>()->SetScreenSize({kWidth, kHeight});
    if (!runtime.LoadScene(fs::path(STONESPRINT_ASSETS_DIR) / "scenes/main.json")) {
        problem = "the main scene does not load";
        return std::nullopt;
    }
    runtime.Frame();
    auto graphic = [&](const char* path) -> const engine::Graphic* {
        const engine::GameObject* object = runtime.GetScene().Find(path);
        return object != nullptr ? object->GetComponent<engine::Graphic>() : nullptr;
    };
    const auto* tapText = graphic("Canvas/TapToPlay/TapText");
    const auto* ranking = graphic("Canvas/Gameplay/RankingBoard");
    // Where the floating joystick idles, and how high it can be drawn.
    const auto* joystick = graphic("Canvas/Gameplay/Joystick/Base");
    const engine::GameObject* zone = runtime.GetScene().Find("Canvas/Gameplay/Joystick");
    const auto* stickControl = zone != nullptr ? zone->GetComponent<engine::Joystick>() : nullptr;
    const auto* next = dynamic_cast<const engine::Image*>(graphic("Canvas/Win/NextButton"));
    const auto* retry = dynamic_cast<const engine::Image*>(graphic("Canvas/Lose/RetryButton"));
    if (!tapText || !ranking || !joystick || !stickControl || !next || !retry) {
        problem = "the main scene lacks TapText, RankingBoard, Joystick, NextButton or RetryButton";
        return std::nullopt;
    }
    Layout layout;
    layout.tapText = ToBox(tapText->ScreenRect());
    layout.rankingBoard = ToBox(ranking->ScreenRect());
    layout.button = ToBox(next->ScreenRect());
    layout.nextColor = ToRgb(next->color);
    layout.retryColor = ToRgb(retry->color);
    const engine::UiRect stick = joystick->ScreenRect();
    layout.joystickCentre = {stick.Center().x, kHeight - stick.Center().y};
    layout.joystickSize = stick.Height();
    layout.joystickReachTop = static_cast<int>(std::floor(kHeight - stickControl->ReachScreenRect().max.y));
    return layout;
}

using gl_test::ReadText;
using gl_test::Spawn;

class WindowedScreenshots : public ::testing::Test {
protected:
    struct Run {
        std::string name;
        int frames = 0;
        std::string script;
        pid_t pid = -1;
        Picture picture;
        std::string failure;
    };
    static inline std::string skipReason;
    static inline std::string setupFailure;
    static inline gl_test::XvfbDisplay xvfb;
    static inline fs::path folder;
    static inline Layout layout;
    static inline std::map<std::string, Run> runs;

    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("stonesprint-screenshots-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (!xvfb.Start(folder, skipReason))
            return;
        std::string problem;
        auto read = ReadLayout(folder / "layout-data", problem);
        if (!read) {
            setupFailure = problem;
            return;
        }
        layout = *read;

        const glm::vec2 press = layout.joystickCentre;
        const glm::vec2 drag = press - glm::vec2(0.0f, layout.joystickSize * 0.35f);
        std::ostringstream hold;
        hold << "# tap TapToPlay, then the joystick pressed and held pushed forward\n"
             << "45 tap " << kWidth / 2 << ' ' << kHeight / 2 << '\n'
             << "70 down " << press.x << ' ' << press.y << '\n'
             << "72 drag " << drag.x << ' ' << drag.y << '\n';
        const std::string tapOnly = "# tap TapToPlay and never run: a sure loss\n45 tap 270 585\n";
        runs["start"] = {"start", 60, ""};
        runs["gameplay"] = {"gameplay", 150, hold.str()};
        // The watcher looks within its first seconds and finds the racers running: they turn to stone, and
        // nobody taps them free.
        runs["stone"] = {"stone", 480, hold.str()};
        // The third computer racer crosses well within a minute of game time; 60 s cover it and the panel.
        runs["end"] = {"end", 3600, tapOnly};
        // The watcher's first look of the race, the player standing: the cone lies on the track.
        runs["look"] = {"look", kLookFrame, tapOnly};
        for (auto& [name, run] : runs)
            Launch(run);
        for (auto& [name, run] : runs)
            Finish(run);
    }

    static void TearDownTestSuite() {
        xvfb.Stop();
        if (!HasFailed())
            fs::remove_all(folder);
    }

    static bool HasFailed() { return ::testing::UnitTest::GetInstance()->failed_test_count() > 0; }

    static void Launch(Run& run) {
        std::vector<std::string> arguments = {STONESPRINT_EXECUTABLE,
                                              "--screenshot",
                                              (folder / (run.name + ".png")).string(),
                                              "--frames",
                                              std::to_string(run.frames),
                                              "--seed",
                                              "1",
                                              "--data-dir",
                                              (folder / (run.name + "-data")).string()};
        if (!run.script.empty()) {
            const fs::path script = folder / (run.name + ".txt");
            std::ofstream(script) << run.script;
            arguments.insert(arguments.end(), {"--script", script.string()});
        }
        run.pid = Spawn(arguments, folder / (run.name + ".log"));
        if (run.pid < 0)
            run.failure = "stonesprint could not be started";
    }

    static void Finish(Run& run) {
        if (run.pid < 0)
            return;
        int status = 0;
        waitpid(run.pid, &status, 0);
        const fs::path png = folder / (run.name + ".png");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            run.failure = "stonesprint failed (status " + std::to_string(status) +
                          "): " + ReadText(folder / (run.name + ".log"));
            return;
        }
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
        if (pixels == nullptr) {
            run.failure = png.string() + " cannot be read back";
            return;
        }
        run.picture.width = width;
        run.picture.height = height;
        run.picture.rgb.assign(pixels, pixels + static_cast<size_t>(width) * height * 3);
        stbi_image_free(pixels);
    }

    void SetUp() override {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_TRUE(setupFailure.empty()) << setupFailure;
    }

    // The picture of a run, after checking the run worked and drew at the window's size.
    const Picture& Shot(const std::string& name) {
        const Run& run = runs.at(name);
        EXPECT_TRUE(run.failure.empty()) << run.failure;
        EXPECT_EQ(run.picture.width, kWidth);
        EXPECT_EQ(run.picture.height, kHeight);
        return run.picture;
    }
    bool IsComplete(const Picture& picture) { return picture.width == kWidth && picture.height == kHeight; }
};

bool IsNearWhite(const Rgb& c) {
    return c.r >= 235 && c.g >= 235 && c.b >= 235;
}
bool IsDark(const Rgb& c) {
    return c.Luminance() < 70;
}
bool IsClose(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
// No hue, mid dark: stone; not the pale track or its lighter shadows, the white lanes or the coloured racers.
bool IsStoneGrey(const Rgb& c) {
    return c.Chroma() <= 16 && c.Luminance() >= 60 && c.Luminance() <= 150;
}

TEST_F(WindowedScreenshots, TheTapToPlayScreenIsDrawnWithItsStartText) {
    const Picture& start = Shot("start");
    ASSERT_TRUE(IsComplete(start));
    // Not blank: many colours, and light and dark parts.
    std::set<int> colours;
    int64_t sum = 0;
    int64_t squares = 0;
    for (int y = 0; y < start.height; y += 3) {
        for (int x = 0; x < start.width; x += 3) {
            const Rgb c = start.At(x, y);
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
            sum += c.Luminance();
            squares += int64_t{c.Luminance()} * c.Luminance();
        }
    }
    const double samples = static_cast<double>((start.height / 3 + 1) * (start.width / 3 + 1));
    const double mean = static_cast<double>(sum) / samples;
    EXPECT_GT(colours.size(), 50u);
    EXPECT_GT(std::sqrt(static_cast<double>(squares) / samples - mean * mean), 15.0);
    // "TAP TO PLAY": white letters with their dark outline where the scene puts the text.
    EXPECT_GT(start.Count(layout.tapText, IsNearWhite), 400);
    EXPECT_GT(start.Count(layout.tapText, IsDark), 150);
}

TEST_F(WindowedScreenshots, AfterATapAndAHeldDragTheRaceShowsTheJoystickAndTheRanking) {
    const Picture& start = Shot("start");
    const Picture& gameplay = Shot("gameplay");
    ASSERT_TRUE(IsComplete(start) && IsComplete(gameplay));
    int changed = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = start.At(x, y);
            const Rgb b = gameplay.At(x, y);
            changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(changed, kWidth * kHeight / 50);
    // The handle follows the finger: a solid white disc where the drag holds it.
    const glm::vec2 handle = layout.joystickCentre - glm::vec2(0.0f, layout.joystickSize * 0.35f);
    const Box around{static_cast<int>(handle.x) - 5, static_cast<int>(handle.y) - 5,
                     static_cast<int>(handle.x) + 6, static_cast<int>(handle.y) + 6};
    EXPECT_EQ(gameplay.Count(around, IsNearWhite), 121);
    EXPECT_LT(start.Count(around, IsNearWhite), 121);
    // The ranking board, with the player's line in its pure red (the red racer under the board is a
    // shaded, duller red).
    auto isRed = [](const Rgb& c) { return c.r >= 235 && c.g <= 30 && c.b <= 30; };
    EXPECT_GT(gameplay.Count(layout.rankingBoard, isRed), 40);
    EXPECT_GT(gameplay.Count(layout.rankingBoard, IsNearWhite), 200);
    EXPECT_LT(start.Count(layout.rankingBoard, isRed), 5);
}

TEST_F(WindowedScreenshots, ARacerTurnedToStoneIsGreyInThePicture) {
    const Picture& gameplay = Shot("gameplay");
    const Picture& stone = Shot("stone");
    ASSERT_TRUE(IsComplete(gameplay) && IsComplete(stone));
    // The camera keeps the player's figure in the middle, just above where the joystick can be drawn.
    const int figureBottom = layout.joystickReachTop;
    const Box racers{kWidth * 2 / 5, figureBottom - kHeight * 15 / 100, kWidth * 3 / 5, figureBottom};
    const int running = gameplay.Count(racers, IsStoneGrey);
    const int stoned = stone.Count(racers, IsStoneGrey);
    EXPECT_GT(stoned, 600);
    // Running, the player is blue: a little grey at most, from the outlines of shapes.
    EXPECT_GT(stoned, running * 3);
}

// The track under the cone's translucent red: a pink tint, redder than the track's cream and the skin,
// paler than the orange walls and the red and pink racers, whatever the light's strength.
bool IsConeTinted(const Rgb& c) {
    if (c.r < 120)
        return false;
    const double green = static_cast<double>(c.g) / c.r;
    const double blue = static_cast<double>(c.b) / c.r;
    return green >= 0.6 && green <= 0.8 && blue >= 0.5 && blue <= 0.76;
}
// The sky's blue with red laid over it: what a cone hanging past the ground's end looks like.
bool IsReddenedSky(const Rgb& c) {
    return c.r >= 150 && c.b >= c.r + 15 && c.g < c.b - 15;
}

TEST_F(WindowedScreenshots, TheConeLiesOnTheTrackOnlyWhileTheWatcherLooks) {
    const Picture& start = Shot("start");
    const Picture& look = Shot("look");
    ASSERT_TRUE(IsComplete(start) && IsComplete(look));
    // Thousands of tinted pixels down the track; the start's few come from the racers' skin and shading.
    EXPECT_GT(look.Count(look.Whole(), IsConeTinted), 20000) << "the cone is not on the track";
    EXPECT_LT(start.Count(start.Whole(), IsConeTinted), 1000) << "a cone before the race starts";
    // The strip of open sky over the far end, beside the watcher's sign: no red sheet over it, with the
    // watcher's back turned or while it looks.
    const Box sky{0, 0, kWidth, kHeight * 2 / 100};
    EXPECT_EQ(start.Count(sky, IsReddenedSky), 0) << "the cone hangs in the sky";
    EXPECT_EQ(look.Count(sky, IsReddenedSky), 0) << "the cone reaches into the sky";
}

TEST_F(WindowedScreenshots, ARaceToItsEndShowsTheWinOrLosePanel) {
    const Picture& end = Shot("end");
    ASSERT_TRUE(IsComplete(end));
    const int area = (layout.button.right - layout.button.left) * (layout.button.bottom - layout.button.top);
    const int next = end.Count(layout.button, [](const Rgb& c) { return IsClose(c, layout.nextColor, 8); });
    const int retry = end.Count(layout.button, [](const Rgb& c) { return IsClose(c, layout.retryColor, 8); });
    // The button fills most of its place; its label and rounded corners take the rest.
    EXPECT_GT(std::max(next, retry), area * 6 / 10)
        << "Next " << next << ", Retry " << retry << " of " << area;
}

}  // namespace
