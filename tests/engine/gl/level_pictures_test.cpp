// The real executable's pictures of a level from above: --preview and --heatmap, drawn off screen. Where
// the racers, the finish and the stone spots should be comes from the level file and the run's own trace,
// projected through the picture's camera as its log line states it, and the colours found there are
// checked against the level's materials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb_image.h>
#include <nlohmann/json.hpp>

#include "tests/app/stonesprint_process.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 600;
constexpr int kHeight = 900;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    int Luminance() const { return (r * 3 + g * 6 + b) / 10; }
};

int Distance(const Rgb& a, const Rgb& b) {
    return static_cast<int>(std::lround(
        std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b))));
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    Rgb At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

std::optional<Picture> ReadPicture(const fs::path& png) {
    Picture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
    if (pixels == nullptr)
        return std::nullopt;
    picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
    stbi_image_free(pixels);
    return picture;
}

// The ground the picture shows, from its log line "... x A to B m, z C to D m".
struct View {
    double left = 0, right = 0, near = 0, far = 0;
    int width = kWidth, height = kHeight;
    // Picture pixels (top-left origin) of a world point on the ground.
    std::pair<int, int> Pixel(double x, double z) const {
        return {static_cast<int>(std::lround((x - left) / (right - left) * width)),
                static_cast<int>(std::lround((far - z) / (far - near) * height))};
    }
    double PixelsPerMetre() const { return width / (right - left); }
};

std::optional<View> ViewFromLog(const std::vector<std::string>& err) {
    for (const std::string& line : err) {
        const auto at = line.find(" from above, x ");
        if (at == std::string::npos)
            continue;
        View view;
        if (std::sscanf(line.c_str() + at, " from above, x %lf to %lf m, z %lf to %lf m", &view.left,
                        &view.right, &view.near, &view.far) == 4)
            return view;
    }
    return std::nullopt;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

Rgb MaterialColour(const std::string& material) {
    const std::string hex = ReadJson(fs::path(STONESPRINT_ASSETS_DIR) / "materials" /
                                     (material + ".json"))["properties"]["_Color"];
    unsigned r = 0, g = 0, b = 0;
    std::sscanf(hex.c_str(), "#%02x%02x%02x", &r, &g, &b);
    return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}

// The nearest colour to `wanted` within `radius` pixels of a point.
int NearestTo(const Picture& picture, std::pair<int, int> at, int radius, const Rgb& wanted) {
    int best = 1000;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius)
                best = std::min(best, Distance(picture.At(at.first + dx, at.second + dy), wanted));
        }
    }
    return best;
}

struct Placed {
    std::string name;
    double x = 0;
    double z = 0;
    std::string colour;
};

struct LevelMarks {
    std::vector<Placed> racers;
    Placed finish;
};

LevelMarks MarksOfLevel1() {
    const nlohmann::json level = ReadJson(fs::path(STONESPRINT_ASSETS_DIR) / "levels/level1.json");
    LevelMarks marks;
    for (const auto& child : level["objects"][0]["children"]) {
        if (child.value("name", "") == "Racers") {
            for (const auto& racer : child["children"])
                marks.racers.push_back({racer["name"], racer["position"][0], racer["position"][2],
                                        racer["parameters"]["colour"]});
        }
        if (child.value("name", "") == "FinishLine")
            marks.finish = {"FinishLine", child["position"][0], child["position"][2], ""};
    }
    return marks;
}

class LevelPictures : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("stonesprint-pictures-" + std::to_string(getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    app_test::ProcessOutcome Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--window", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                 "--data-dir", (folder / "data").string()});
        return app_test::RunProcess(STONESPRINT_EXECUTABLE, args, folder);
    }
};

TEST_F(LevelPictures, APreviewShowsEachRacerInItsColourAndTheFinishWhereTheLevelFilePutsThem) {
    const fs::path png = folder / "level1.png";
    const auto outcome = Run({"--preview", png.string(), "--level", "1"});
    ASSERT_EQ(outcome.status, 0) << (outcome.err.empty() ? "" : outcome.err.back());
    const std::optional<View> view = ViewFromLog(outcome.err);
    ASSERT_TRUE(view) << "no line saying what ground the picture shows";
    const std::optional<Picture> picture = ReadPicture(png);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->width, kWidth);
    ASSERT_EQ(picture->height, kHeight);

    // Not blank: the track, the ground and the marks give many colours.
    std::vector<int> seen;
    for (int y = 0; y < kHeight; y += 7) {
        for (int x = 0; x < kWidth; x += 7) {
            const Rgb c = picture->At(x, y);
            seen.push_back((c.r / 16) * 256 + (c.g / 16) * 16 + c.b / 16);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 40);

    const LevelMarks marks = MarksOfLevel1();
    ASSERT_EQ(marks.racers.size(), 6u);
    const int radius = std::max(3, static_cast<int>(view->PixelsPerMetre() * 0.8));
    constexpr int kSameColour = 40;
    for (const Placed& racer : marks.racers) {
        SCOPED_TRACE(racer.name + " in " + racer.colour);
        const Rgb colour = MaterialColour(racer.colour);
        EXPECT_LT(NearestTo(*picture, view->Pixel(racer.x, racer.z), radius, colour), kSameColour);
        // Three metres behind it is the bare track: the colour is the racer's, not the place's.
        EXPECT_GT(NearestTo(*picture, view->Pixel(racer.x, racer.z - 3.0), radius, colour), kSameColour);
    }

    // The finish: a black-and-white band across the track at its z, and no such black a few metres before.
    auto blackAcross = [&](double z) {
        int black = 0;
        int white = 0;
        for (double x = -4.0; x <= 4.0; x += 0.1) {
            const auto [px, py] = view->Pixel(x, z);
            for (int dy = -1; dy <= 1; ++dy) {
                const Rgb c = picture->At(px, py + dy);
                black += c.Luminance() < 60 ? 1 : 0;
                white += c.Luminance() > 215 ? 1 : 0;
            }
        }
        return std::make_pair(black, white);
    };
    const auto atFinish = blackAcross(marks.finish.z);
    const auto before = blackAcross(marks.finish.z - 5.0);
    EXPECT_GT(atFinish.first, 20);
    EXPECT_GT(atFinish.second, 20);
    EXPECT_LT(before.first, atFinish.first / 4);
}

// The places in a trace where the player had just turned to stone.
std::vector<std::pair<double, double>> StoneSpots(const fs::path& trace) {
    std::vector<std::pair<double, double>> spots;
    std::ifstream in(trace);
    bool wasStone = false;
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json sample = nlohmann::json::parse(line);
        if (sample.value("racer", "") != "YOU")
            continue;
        const bool isStone = sample.value("state", "") == "stone";
        if (isStone && !wasStone)
            spots.emplace_back(sample["x"].get<double>(), sample["z"].get<double>());
        wasStone = isStone;
    }
    return spots;
}

// A square of hot stone colour, bigger than any line drawn over the picture, near a point.
bool HasStoneHeat(const Picture& picture, std::pair<int, int> at, int reach) {
    // The ramp has no blue; the orange blocks and walls have some.
    auto isHot = [](const Rgb& c) { return c.r > 200 && c.b < 50; };
    for (int y = at.second - reach; y <= at.second + reach; ++y) {
        for (int x = at.first - reach; x <= at.first + reach; ++x) {
            bool isSquare = true;
            for (int dy = 0; dy < 4 && isSquare; ++dy) {
                for (int dx = 0; dx < 4 && isSquare; ++dx)
                    isSquare = isHot(picture.At(x + dx, y + dy));
            }
            if (isSquare)
                return true;
        }
    }
    return false;
}

TEST_F(LevelPictures, AHeatMapPaintsThePlayersStoneSpotsWhereTheRacesTracedThem) {
    const fs::path heat = folder / "heat.png";
    const fs::path plain = folder / "plain.png";
    const fs::path trace = folder / "trace.jsonl";
    const auto outcome = Run({"--headless", "--bot", "reckless", "--level", "1", "--races", "3", "--seed",
                              "7", "--trace", trace.string(), "--heatmap", heat.string()});
    ASSERT_EQ(outcome.status, 0) << (outcome.err.empty() ? "" : outcome.err.back());
    ASSERT_EQ(Run({"--preview", plain.string(), "--level", "1"}).status, 0);
    const std::optional<View> view = ViewFromLog(outcome.err);
    ASSERT_TRUE(view);
    const std::optional<Picture> withHeat = ReadPicture(heat);
    const std::optional<Picture> without = ReadPicture(plain);
    ASSERT_TRUE(withHeat && without);

    const auto spots = StoneSpots(trace);
    // The reckless bot runs through every look: it is caught in each of its races.
    ASSERT_GE(spots.size(), 3u);
    const int reach = std::max(3, static_cast<int>(view->PixelsPerMetre() * 0.6));
    for (const auto& spot : spots) {
        SCOPED_TRACE("stone at x " + std::to_string(spot.first) + " z " + std::to_string(spot.second));
        EXPECT_TRUE(HasStoneHeat(*withHeat, view->Pixel(spot.first, spot.second), reach));
        EXPECT_FALSE(HasStoneHeat(*without, view->Pixel(spot.first, spot.second), reach));
    }
    // Where the player never stood (the far corner of the track by the finish), no stone heat.
    EXPECT_FALSE(HasStoneHeat(*withHeat, view->Pixel(-5.0, 58.0), reach));
}

// Squares of stone heat anywhere on the picture below its legend.
int StoneHeatSquares(const Picture& picture) {
    int squares = 0;
    for (int y = 200; y + 4 < picture.height; y += 4) {
        for (int x = 0; x + 4 < picture.width; x += 4)
            squares += HasStoneHeat(picture, {x, y}, 0) ? 1 : 0;
    }
    return squares;
}

TEST_F(LevelPictures, ABalanceRunsHeatMapSumsTheStoneSpotsOfItsRaces) {
    const fs::path heat = folder / "balance-heat.png";
    const fs::path plain = folder / "plain.png";
    const auto outcome =
        Run({"--balance", "--level", "1", "--races", "2", "--jobs", "2", "--heatmap", heat.string()});
    ASSERT_EQ(outcome.status, 0) << (outcome.err.empty() ? "" : outcome.err.back());
    ASSERT_EQ(Run({"--preview", plain.string(), "--level", "1"}).status, 0);
    const std::optional<Picture> withHeat = ReadPicture(heat);
    const std::optional<Picture> without = ReadPicture(plain);
    ASSERT_TRUE(withHeat && without);
    // The reckless bot's races are among them, and it is caught in each.
    EXPECT_GT(StoneHeatSquares(*withHeat), 0);
    EXPECT_EQ(StoneHeatSquares(*without), 0);
}

TEST_F(LevelPictures, AHeatMapTakesItsRacesAndItsLevel) {
    struct Case {
        std::vector<std::string> args;
        std::string words;
    };
    for (const Case& c : {Case{{"--heatmap", "h.png", "--level", "1"}, "--headless or --balance"},
                          Case{{"--headless", "--heatmap", "h.png"}, "--level, and --headless or --balance"},
                          Case{{"--preview", "", "--level", "1"}, "a PNG file"}}) {
        const auto outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 2);
        ASSERT_FALSE(outcome.err.empty());
        EXPECT_NE(outcome.err.back().find(c.words), std::string::npos) << outcome.err.back();
    }
}

}  // namespace
