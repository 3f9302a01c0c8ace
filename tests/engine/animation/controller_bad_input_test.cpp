// Controller files and controller paths a hostile or careless user writes: special files, paths out of
// the assets folder, numbers no float holds, and clip times from NaN to infinity. Each bad file is refused
// with one exact line and plays nothing; no time reads past a clip's keys.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_test_support.h"
#include "tests/engine/core/hostile_files.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// The smallest controller these tests load: one clip that keys no bones and one state that plays
// it. It loads without a log line, so a refusal of a path that leads to it can only come from the
// path.
constexpr const char* kGood =
    R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S", "clip": "A" } ] })";

// The fixture's assets folder receives the bad file. The parameter supplies what creates it and
// what words its expected error, so a new kind of file needs an entry in the list and, if its path
// is what gets refused, a branch in the test.
class HostileControllerFile : public AnimationFixture, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HostileControllerFile, IsRefusedWithOneLineAndPlaysNothing) {
    const HostileFile& hostile = GetParam();
    // The same limit goes to `make` and to `problem`, so a file built around the size limit and
    // the message that quotes it cannot disagree.
    const size_t limit = MaxFileBytes(FileKind::AnimationController);
    hostile.make(assets.Root() / "bad.json", limit);
    LogCapture log;

    Animator& animator = AddAnimator(MakeRig("Racer", {"ArmR"}), "bad.json");
    // Two animators name one file, yet the default expectation is a single line: the failure
    // belongs to the file and is not repeated for its second user. The frames advanced next would
    // expose a retry, since any further line breaks the equality.
    Animator& another = AddAnimator(MakeRig("Other", {"ArmR"}), "bad.json");
    harness.Advance(2);

    const std::string label = hostile.label;
    // The file's path, then the problem worded for this kind of file. Whole lines are compared, so
    // a change of wording in the loader has to be made here as well.
    std::vector<std::string> expected = {FileOf("bad.json") + ": " +
                                         hostile.problem("animation controller", limit)};
    // These never reach the reader: the path itself is refused, once for each animator that names it.
    if (label == "dev_zero" || label == "symlink_loop") {
        // For these two labels the expectation is replaced, not extended: two lines, in the order
        // the animators were added, each naming its object and quoting the path as it was given
        // instead of the full file path.
        const std::string why = label == "dev_zero" ? "leaves the assets folder" : "cannot be resolved";
        expected = {"Animator on 'Racer': controller \"bad.json\" " + why + "; refused",
                    "Animator on 'Other': controller \"bad.json\" " + why + "; refused"};
    }
    EXPECT_EQ(log.Errors(), expected);
    for (Animator* each : {&animator, &another}) {
        EXPECT_FALSE(each->HasController());
        EXPECT_FALSE(each->CurrentStateInfo().isValid);
    }
}

// The label doubles as the test name, so it must be unique and hold only letters, digits and
// underscores, as in "dev_zero".
INSTANTIATE_TEST_SUITE_P(Files, HostileControllerFile, ::testing::ValuesIn(EveryHostileFile()),
                         [](const ::testing::TestParamInfo<HostileFile>& info) { return info.param.label; });

// A valid controller outside the assets folder, which a path in a level file must not reach.
class ControllerPathTest : public AnimationFixture {
protected:
    // A second scratch folder, separate from `assets`. As a member it lasts as long as the test,
    // so the links into it keep a real target and a refusal cannot be mistaken for a file that is
    // not there.
    ScratchAssets outside;
    void SetUp() override {
        outside.Write("outside.json", kGood);
        // This link and the next sit inside the assets folder but end outside it, one by way of a
        // folder and one directly. Comparing the text of the path alone would accept both.
        fs::create_directory_symlink(outside.Root(), assets.Root() / "elsewhere");
        fs::create_symlink(outside.Root() / "outside.json", assets.Root() / "link.json");
        WriteFile("animation/inside.json", kGood);
        // A relative target is read from the folder that holds the link, so this one ends at
        // animation/inside.json under the assets root. It shows that links as such are allowed and
        // only their destination counts.
        fs::create_symlink("animation/inside.json", assets.Root() / "alias.json");
    }
};

TEST_F(ControllerPathTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    // The path from the assets root to the outside file, worked out at run time because it depends
    // on where both scratch folders lie. It has to climb out with ".." first.
    const fs::path upward = fs::relative(outside.Root() / "outside.json", assets.Root());
    const std::string cases[] = {
        upward.string(),                                     // ../stonesprint-assets-XXXXXX/outside.json
        "animation/../" + upward.string(),                   // climbing out through a folder inside
        (outside.Root() / "outside.json").string(),          // absolute
        (assets.Root() / "animation/inside.json").string(),  // absolute, even into the folder itself
        "/dev/zero",
        "elsewhere/outside.json",  // through a symlinked folder
        "link.json",               // a symlink to a file outside
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the exact comparison below sees only the lines this path
        // caused.
        LogCapture log;
        Animator& animator = AddAnimator(MakeRig("Racer", {}), path);
        harness.Advance();
        // The line quotes the path as the caller wrote it, not what it resolves to, so even a link
        // is reported under its own name.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on 'Racer': controller \"" + path +
                                                         "\" leaves the assets folder; refused"});
        EXPECT_FALSE(animator.HasController());
    }
}

// The counterpart of the refusals: a leading "./", a link that stays inside and a ".." that comes
// back into the folder are all accepted, so a rule that simply banned ".." or links would fail
// here. No frame is advanced, because the controller must be there as soon as the animator is
// added.
TEST_F(ControllerPathTest, PathsInsideTheFolderLoad) {
    for (const char* path : {"animation/inside.json", "./animation/inside.json", "alias.json",
                             "animation/../animation/inside.json", "animation/racer.json"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        Animator& animator = AddAnimator(MakeRig("Racer", {}), path);
        EXPECT_TRUE(animator.HasController());
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(ControllerPathTest, ANulByteInThePathIsRefused) {
    // The length is given because a string built from the bare literal would stop at the NUL and
    // become "animation/inside.json", which loads. The count is 21 characters, the NUL and 16
    // more, 38 in all; it must be changed together with the literal.
    const std::string path("animation/inside.json\0../../etc/passwd", 38);
    LogCapture log;
    Animator& animator = AddAnimator(MakeRig("Racer", {}), path);
    EXPECT_FALSE(animator.HasController());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Animator on 'Racer': controller \"" + path +
                                                     "\" is not a file name; refused"});
}

// A level whose animator names a controller that cannot be used used to load and stand still, with the
// controller's line somewhere in the log; now the level is refused whole, and its line says why.
TEST_F(ControllerPathTest, ASceneFileNamingAControllerThatCannotBeUsedIsRefusedWhole) {
    // Well-formed JSON whose length is above the largest float, about 3.4e38, so the file opens
    // and parses and fails only when its values are checked.
    WriteFile("animation/broken.json", R"({ "clips": [ { "name": "A", "length": 1e39 } ], "states": [] })");
    // One case for each stage of failure: a file that cannot be opened, one that opens but holds a
    // bad value, and a path refused before any file is read. The first two carry the loader's own
    // message in brackets; the last has none to carry.
    const struct {
        const char* controller;
        std::string line;
    } cases[] = {
        {"animation/missing.json",
         "level.json: object 'Racer': component 'Animator': field 'controller': controller "
         "\"animation/missing.json\" cannot be loaded (" +
             FileOf("animation/missing.json") +
             ": cannot open the animation controller (No such file or directory))"},
        {"animation/broken.json",
         "level.json: object 'Racer': component 'Animator': field 'controller': controller "
         "\"animation/broken.json\" cannot be loaded (" +
             FileOf("animation/broken.json") +
             ": clip 0 (\"A\"): \"length\" is 1e+39, outside the range of a float)"},
        {"link.json",
         "level.json: object 'Racer': component 'Animator': field 'controller': controller \"link.json\" "
         "leaves the assets folder"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.controller);
        // The raw string ends just after the opening quote of the controller's value, and the
        // ordinary literal after the path closes that quote and the brackets. The path goes in
        // unescaped, so a case may not contain a quote or a backslash.
        const std::string text = R"({"objects": [{"name": "Racer", "components": [{"type": "Animator",
            "controller": ")" + std::string(testCase.controller) +
                                 "\"}]}]}";
        // Twice: the animation system keeps the failure, and the second level is refused with it too.
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture log;
            EXPECT_FALSE(harness.LoadSceneText(text, "level.json"));
            EXPECT_EQ(log.Errors(), std::vector<std::string>{testCase.line});
            harness.Advance();
            // Nothing of the level may remain, not even the object without its animator. It is
            // counted after a frame has run.
            EXPECT_EQ(harness.GetScene().LiveObjectCount(), 0u);
        }
    }
    // After six refused loads in the same harness, a good level must still load without a line in
    // the log, so the failures kept for the bad files do not spill over to others.
    LogCapture log;
    EXPECT_TRUE(harness.LoadSceneText(R"({"objects": [{"name": "Racer", "components": [{"type": "Animator",
        "controller": "animation/inside.json"}]}]})"));
    EXPECT_TRUE(harness.Find<Animator>("Racer")->HasController());
    EXPECT_TRUE(log.Lines().empty());
}

// `text` is a whole controller with a single bad number, and `problem` is the expected line after
// the file's path and ": ".
struct BadNumber {
    const char* label;
    const char* text;
    const char* problem;
};

class ControllerNumberTest : public AnimationFixture, public ::testing::WithParamInterface<BadNumber> {};

TEST_P(ControllerNumberTest, ANumberNoFloatHoldsIsRefusedWithItsPath) {
    WriteFile("numbers.json", GetParam().text);
    LogCapture log;
    // The rig has the bone that the key cases animate, so the number is the only thing wrong with
    // them.
    Animator& animator = AddAnimator(MakeRig("Racer", {"ArmR"}), "numbers.json");
    harness.Advance();
    EXPECT_FALSE(animator.HasController());
    EXPECT_EQ(log.Errors(), std::vector<std::string>{FileOf("numbers.json") + ": " + GetParam().problem});
}

// Each case puts the number in a different field, and the message must lead to it by index, name
// and, for a rotation, component. All the values are finite as doubles, so they can be printed:
// the 42-digit integer comes back as 1.2345678901234568e+41, rounded to a double's 17 digits.
// -4e38 covers the negative end of the range.
INSTANTIATE_TEST_SUITE_P(
    Fields, ControllerNumberTest,
    ::testing::Values(
        BadNumber{"clip_length", R"({ "clips": [ { "name": "A", "length": 1e39 } ], "states": [] })",
                  "clip 0 (\"A\"): \"length\" is 1e+39, outside the range of a float"},
        BadNumber{
            "state_speed",
            R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S", "clip": "A", "speed": -4e38 } ] })",
            "state 0 (\"S\"): \"speed\" is -4e+38, outside the range of a float"},
        BadNumber{"blend_threshold",
                  R"({ "parameters": [ { "name": "P" } ], "clips": [ { "name": "A", "length": 1 } ],
                       "states": [ { "name": "S", "blend": { "parameter": "P", "motions": [
                         { "clip": "A", "threshold": 0 }, { "clip": "A", "threshold": 1e300 } ] } } ] })",
                  "state 0 (\"S\"), motion 1: \"threshold\" is 1e+300, outside the range of a float"},
        BadNumber{
            "parameter_default",
            R"({ "parameters": [ { "name": "P", "default": 123456789012345678901234567890123456789012 } ],
                       "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S", "clip": "A" } ] })",
            "parameter 0 (\"P\"): \"default\" is 1.2345678901234568e+41, outside the range of a float"},
        BadNumber{
            "key_time",
            R"({ "clips": [ { "name": "A", "length": 1, "bones": { "ArmR": [ { "time": 5e38, "rotation": [0, 0, 0] } ] } } ],
                       "states": [ { "name": "S", "clip": "A" } ] })",
            "clip 0 (\"A\"), bone \"ArmR\", key 0: \"time\" is 5e+38, outside the range of a float"},
        BadNumber{
            "key_rotation",
            R"({ "clips": [ { "name": "A", "length": 1, "bones": { "ArmR": [ { "time": 0, "rotation": [0, 1e39, 0] } ] } } ],
                       "states": [ { "name": "S", "clip": "A" } ] })",
            "clip 0 (\"A\"), bone \"ArmR\", key 0: \"rotation\"[1] is 1e+39, outside the range of a float"}),
    [](const ::testing::TestParamInfo<BadNumber>& info) { return std::string(info.param.label); });

class ControllerEdgeTest : public AnimationFixture {};

// The range has to be judged after rounding to float. 3.4028235e38 lies about 3e30 above FLT_MAX,
// while floats there are about 2e31 apart, so it rounds down to FLT_MAX; comparing the double with
// FLT_MAX would refuse it. At the other end 1e-45 rounds to the smallest positive float, about
// 1.4e-45, and not to a length of zero.
TEST_F(ControllerEdgeTest, TheLargestFloatsAreStillNumbersAControllerMayHold) {
    // FLT_MAX as the shortest decimal reads back as a double a hair above FLT_MAX; it is a float all the
    // same.
    WriteFile("edge.json", R"({ "parameters": [ { "name": "P", "default": 3.4028235e38 } ],
        "clips": [ { "name": "A", "length": 3.4028235e38 }, { "name": "B", "length": 1e-45 } ],
        "states": [ { "name": "S", "clip": "A", "speed": 3.4028235e38 }, { "name": "T", "clip": "B" } ] })");
    LogCapture log;
    Animator& animator = AddAnimator(MakeRig("Racer", {}), "edge.json");
    ASSERT_TRUE(animator.HasController());
    // Exact equality is right here: the default must arrive as FLT_MAX itself, neither infinity
    // nor a neighbouring float.
    EXPECT_EQ(animator.GetFloat("P"), std::numeric_limits<float>::max());
    EXPECT_TRUE(log.Lines().empty());
}

// Sampled at every kind of time: under AddressSanitizer a read past the key list fails the test.
TEST(ClipSampleAnyTime, GivesAKeyedRotationAndNeverReadsPastTheKeys) {
    const float inf = std::numeric_limits<float>::infinity();
    // Times with no order (NaN of both signs), without end, far outside the one-second clip, just
    // before its start, and within it. A search that relies on comparisons finds every one of them
    // false for NaN, so it can run off the end of the keys.
    const float times[] = {std::numeric_limits<float>::quiet_NaN(),
                           -std::numeric_limits<float>::quiet_NaN(),
                           inf,
                           -inf,
                           std::numeric_limits<float>::max(),
                           -std::numeric_limits<float>::max(),
                           1e30f,
                           -1e30f,
                           -0.25f,
                           0.0f,
                           0.5f,
                           std::numeric_limits<float>::denorm_min()};
    // All three turn about the same axis, so the angles between them simply add up: first to last
    // is 20 degrees.
    const glm::quat first = QuaternionFromEuler({10, 0, 0});
    const glm::quat middle = QuaternionFromEuler({20, 0, 0});
    const glm::quat last = QuaternionFromEuler({30, 0, 0});
    for (bool isLooping : {false, true}) {
        for (size_t keyCount : {size_t{1}, size_t{2}, size_t{3}}) {
            AnimationClip clip("C", 1.0f, isLooping);
            std::vector<RotationKey> keys = {{0.1f, first}, {0.5f, middle}, {0.9f, last}};
            // Keeps the earliest keys: one leaves only the 10 degree key, two end at 20 degrees.
            // The keys start at 0.1 and end by 0.9, so times inside the clip can still fall before
            // the first key or after the last.
            keys.resize(keyCount);
            clip.SetKeys(0, keys);
            for (float time : times) {
                SCOPED_TRACE(std::to_string(time) + (isLooping ? " looping, " : " once, ") +
                             std::to_string(keyCount) + " keys");
                // Each time is sampled as it is and again after ClipTime, so Sample may not count
                // on its caller having brought the time into the clip.
                for (float sampled : {time, clip.ClipTime(time)}) {
                    // The fallback pose is the identity, at 0 degrees, outside the keyed range on
                    // purpose. Were it returned for a keyed bone, the angles to the first and last
                    // key would sum to 10 + 30 = 40, over the limit of 20; a pose at 15 degrees
                    // gives 5 + 15 = 20 and passes.
                    const glm::quat pose = clip.Sample(0, sampled, glm::quat(1, 0, 0, 0));
                    ASSERT_TRUE(std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.z) &&
                                std::isfinite(pose.w));
                    // Between the first and the last key's angle, whatever the time.
                    EXPECT_LE(AngleBetween(pose, first) + AngleBetween(pose, last),
                              AngleBetween(first, last) + 0.01f);
                }
            }
            // No time is its start.
            EXPECT_LT(
                AngleBetween(clip.Sample(0, std::numeric_limits<float>::quiet_NaN(), glm::quat(1, 0, 0, 0)),
                             first),
                0.01f);
        }
    }
}

// Each step here can leave the range of a float. One frame of Spin divides a huge advance by a
// length near 1.4e-45, far above the largest float. In Wide the thresholds are 6e38 apart, which
// is infinite as a float, so a weight worked out plainly at parameter 3e38 would be infinity over
// infinity, a NaN that would spread into the pose.
TEST_F(ControllerEdgeTest, ExtremeSpeedsAndLengthsKeepThePoseFinite) {
    WriteFile("extreme.json", R"({
      "parameters": [ { "name": "P" } ],
      "clips": [
        { "name": "Tiny", "length": 1e-45, "loop": true,
          "bones": { "ArmR": [ { "time": 0, "rotation": [10, 0, 0] }, { "time": 1e-45, "rotation": [20, 0, 0] } ] } },
        { "name": "Huge", "length": 3e38, "loop": true,
          "bones": { "ArmR": [ { "time": 0, "rotation": [10, 0, 0] }, { "time": 3e38, "rotation": [20, 0, 0] } ] } }
      ],
      "states": [
        { "name": "Spin", "clip": "Tiny", "speed": 3e38 },
        { "name": "Wide", "blend": { "parameter": "P", "motions": [
          { "clip": "Tiny", "threshold": -3e38 }, { "clip": "Huge", "threshold": 3e38 } ] } }
      ] })");
    GameObject& rig = MakeRig("Racer", {"ArmR"});
    Animator& animator = AddAnimator(rig, "extreme.json");
    ASSERT_TRUE(animator.HasController());
    for (const char* state : {"Spin", "Wide"}) {
        // Played once for each state, so the parameter then changes while the state runs and its
        // time keeps building up over twelve frames. Only Wide reads the parameter; Spin is there
        // for its speed.
        animator.Play(state);
        for (float parameter : {0.0f, 3e38f, -3e38f, std::numeric_limits<float>::infinity()}) {
            animator.SetFloat("P", parameter);
            harness.Advance(3);
            const glm::quat pose = Bone(rig, "ArmR").LocalRotation();
            // Every key turns about x alone, so x and w are the components that carry the
            // rotation.
            EXPECT_TRUE(std::isfinite(pose.x) && std::isfinite(pose.w)) << state << " " << parameter;
        }
    }
}

}  // namespace
}  // namespace engine::testing
