// Controller assets: clips in asset order with run-unique identifiers, lookup by exact name, the first of
// duplicates, and one clear error line for each kind of bad file.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine::testing {
namespace {

// Feeds small JSON controllers through the loader and checks both the resulting clips and the
// exact error text. A test writes its JSON into the scratch folder and gets back a name; direct
// loads need that name turned into a full path, while animators take it as it is. Good files are
// checked for order, lookup and sharing. Bad files run as a parameterized suite in which two
// animators use the same broken file and the captured log is compared as a whole.
class ControllerTest : public AnimationFixture {};

// The two "Punch" clips differ in length, 0.3 and 0.9, so a test can tell which was picked. The
// lower-case "punch" does the same for letter case.
constexpr const char* kDuplicates = R"({
  "clips": [
    { "name": "Wave", "length": 0.4 },
    { "name": "Punch", "length": 0.3 },
    { "name": "Punch", "length": 0.9 },
    { "name": "punch", "length": 0.5 }
  ],
  "states": [ { "name": "Punch", "clip": "Punch" } ]
})";

TEST_F(ControllerTest, ClipsKeepTheAssetsOrderAndEachHasItsOwnInstanceId) {
    auto controller = AnimatorController::Load(FileOf(WriteFile("dup.json", kDuplicates)));
    ASSERT_NE(controller, nullptr);
    std::vector<std::string> names;
    // A set drops repeats, so four entries for four clips mean that no identifier was used twice.
    std::set<int32_t> ids;
    for (const AnimationClip* clip : controller->Clips()) {
        names.push_back(clip->Name());
        ids.insert(clip->InstanceId());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Wave", "Punch", "Punch", "punch"}));
    EXPECT_EQ(ids.size(), 4u);
    // Index 2 is the second "Punch": a duplicate stays in the list even though lookup by name
    // never reaches it.
    EXPECT_FLOAT_EQ(controller->Clips()[2]->Length(), 0.9f);
}

TEST_F(ControllerTest, ClipLookupIsExactAndTakesTheFirstOfDuplicates) {
    auto controller = AnimatorController::Load(FileOf(WriteFile("dup.json", kDuplicates)));
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->FindClip("Punch"), nullptr);
    EXPECT_EQ(controller->FindClip("Punch"), controller->Clips()[1]);
    EXPECT_EQ(controller->FindClip("punch"), controller->Clips()[3]);
    // Neither letter case nor the trailing space in the next check is forgiven.
    EXPECT_EQ(controller->FindClip("PUNCH"), nullptr);
    EXPECT_EQ(controller->FindClip("Punch "), nullptr);
    // A state names its clip the same way.
    EXPECT_EQ(controller->States()[0].clip, controller->Clips()[1]);
}

TEST_F(ControllerTest, OneAssetIsSharedByEveryAnimatorThatRunsIt) {
    const std::string file = WriteFile("dup.json", kDuplicates);
    Animator& first = AddAnimator(MakeRig("A", {}), file);
    Animator& second = AddAnimator(MakeRig("B", {}), file);
    EXPECT_EQ(first.Controller(), second.Controller());
    // Identifiers are unique within a run, so equal ones mean that the clips were not loaded a
    // second time for the other animator.
    EXPECT_EQ(first.Clips()[1]->InstanceId(), second.Clips()[1]->InstanceId());
}

// One broken file and its expected complaint. The label is also the file's stem and the test's
// name suffix, so it must be unique and use only letters, digits and underscores.
struct BadFile {
    const char* label;
    const char* text;  // null: the file does not exist
    // The text after the file path and the colon, compared in full.
    const char* problem;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it, failures would show the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.label;
}

// ControllerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadControllerFile : public ControllerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadControllerFile, GivesOneErrorLineNamingTheFileAndTheProblem) {
    const BadFile bad = GetParam();
    const std::string name = std::string(bad.label) + ".json";
    // A null text skips the write, which leaves the animators with a name that has no file behind
    // it.
    if (bad.text != nullptr)
        WriteFile(name, bad.text);
    // Capturing starts before any animator gets the name, so a line logged during loading is not
    // lost.
    LogCapture log;
    Animator& animator = AddAnimator(MakeRig("Racer", {"ArmR"}), name);
    Animator& another = AddAnimator(MakeRig("Other", {"ArmR"}), name);
    // Two animators and two frames must still give a single line, so a failed load is reported
    // neither per animator nor per frame.
    harness.Advance(2);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{FileOf(name) + ": " + bad.problem});
    // A failed load leaves each animator without controller, clips or valid state, and the queries
    // still answer.
    for (Animator* each : {&animator, &another}) {
        EXPECT_FALSE(each->HasController());
        EXPECT_TRUE(each->Clips().empty());
        EXPECT_FALSE(each->CurrentStateInfo().isValid);
    }
}

// Several clip cases also have an empty "states" list yet expect the clip message, which fixes the
// order: clips are checked before states. The malformed text is 13 bytes long, so its error falls
// at byte 14, just past the end. Equal key times of 0.5 and 0.5 are rejected because the rise must
// be strict. The wording in the "missing" case includes the system's own error text.
INSTANTIATE_TEST_SUITE_P(
    Files, BadControllerFile,
    ::testing::Values(
        BadFile{"missing", nullptr, "cannot open the animation controller (No such file or directory)"},
        BadFile{"malformed", R"({ "clips": [ )",
                "malformed JSON at byte 14: syntax error while parsing value - unexpected end of input; "
                "expected '[', '{', or a literal"},
        BadFile{"not_an_object", R"([1, 2])", "expected an object with \"clips\" and \"states\""},
        BadFile{"no_clips", R"({ "states": [] })", "missing \"clips\" list"},
        BadFile{"empty_states", R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [] })",
                "\"states\" is empty; a controller needs at least one state"},
        BadFile{"zero_length", R"({ "clips": [ { "name": "A", "length": 0 } ], "states": [] })",
                "clip 0 (\"A\"): \"length\" must be a positive number of seconds"},
        BadFile{"text_length", R"({ "clips": [ { "name": "A", "length": "1" } ], "states": [] })",
                "clip 0 (\"A\"): \"length\" must be a number"},
        BadFile{"unnamed_clip", R"({ "clips": [ { "length": 1 } ], "states": [] })",
                "clip 0: missing \"name\""},
        BadFile{
            "key_late",
            R"({ "clips": [ { "name": "A", "length": 1, "bones": { "Head": [ { "time": 2, "rotation": [0, 0, 0] } ] } } ],
                     "states": [ { "name": "A", "clip": "A" } ] })",
            "clip 0 (\"A\"), bone \"Head\", key 0: \"time\" must lie within the clip's length"},
        BadFile{"key_order",
                R"({ "clips": [ { "name": "A", "length": 1, "bones": { "Head": [
                       { "time": 0.5, "rotation": [0, 0, 0] }, { "time": 0.5, "rotation": [1, 0, 0] } ] } } ],
                     "states": [ { "name": "A", "clip": "A" } ] })",
                "clip 0 (\"A\"), bone \"Head\", key 1: key times must rise strictly"},
        BadFile{
            "key_rotation",
            R"({ "clips": [ { "name": "A", "length": 1, "bones": { "Head": [ { "time": 0, "rotation": [0, 0] } ] } } ],
                     "states": [ { "name": "A", "clip": "A" } ] })",
            "clip 0 (\"A\"), bone \"Head\", key 0: \"rotation\" must be three numbers (degrees)"},
        BadFile{
            "unknown_clip",
            R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S", "clip": "a" } ] })",
            "state 0 (\"S\"): no clip named \"a\""},
        BadFile{"duplicate_state",
                R"({ "clips": [ { "name": "A", "length": 1 } ],
                     "states": [ { "name": "S", "clip": "A" }, { "name": "S", "clip": "A" } ] })",
                "state 1 (\"S\"): a state of that name already exists"},
        BadFile{"clip_and_blend",
                R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S" } ] })",
                "state 0 (\"S\"): give either \"clip\" or \"blend\""},
        BadFile{"unknown_parameter",
                R"({ "clips": [ { "name": "A", "length": 1 } ],
                     "states": [ { "name": "S", "blend": { "parameter": "Look",
                                   "motions": [ { "clip": "A", "threshold": 0 } ] } } ] })",
                "state 0 (\"S\"): no parameter named \"Look\""},
        BadFile{"thresholds",
                R"({ "parameters": [ { "name": "Look" } ], "clips": [ { "name": "A", "length": 1 } ],
                     "states": [ { "name": "S", "blend": { "parameter": "Look", "motions": [
                       { "clip": "A", "threshold": 1 }, { "clip": "A", "threshold": -1 } ] } } ] })",
                "state 0 (\"S\"), motion 1: thresholds must rise strictly"},
        BadFile{"default_state",
                R"({ "clips": [ { "name": "A", "length": 1 } ], "states": [ { "name": "S", "clip": "A" } ],
                     "defaultState": "T" })",
                "defaultState \"T\" is not a state"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.label); });

// An empty name is a legal setting, unlike a name whose file is missing, so frames pass without a
// line. Only a request to play something is reported.
TEST_F(ControllerTest, AnEmptyControllerFieldPlaysNothingAndStaysQuiet) {
    LogCapture log;
    auto* animator = MakeRig("Blank", {}).AddComponent<Animator>();
    harness.Advance();
    EXPECT_FALSE(animator->HasController());
    EXPECT_TRUE(log.Lines().empty());
    animator->Play("Idle");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{
                                "Animator on 'Blank': Play \"Idle\" ignored: no controller is loaded"});
}

}  // namespace
}  // namespace engine::testing
