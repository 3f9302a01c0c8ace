// The field listing of every component type a scene file can name (`stonesprint --describe-fields`): the
// inspector annotations of the game and the library on the fields that carry them, and on no others.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_describer.h"
#include "tests/app/stonesprint_process.h"
#include "tests/app/temp_folder.h"

namespace {

using Annotations = std::vector<std::string>;

// "Component.field" to its annotations, for every field of every registered type that has any.
std::map<std::string, Annotations> AnnotatedFields() {
    engine::ComponentRegistry registry;
    app::RegisterAllComponents(registry);
    std::map<std::string, Annotations> annotated;
    for (const std::string& typeName : registry.Names()) {
        // DescribeFields takes a component object, not a type name, so one is made of each type.
        // It lives for one turn of the loop, and the map keeps its own copies of the annotation
        // strings.
        std::unique_ptr<engine::Component> component = registry.Create(typeName);
        for (const engine::DescribedField& field : engine::DescribeFields(*component)) {
            // Fields without annotations stay out of the map. The test relies on that twice: any
            // key left here must also be expected, and taking the first annotation of an entry
            // needs a list that is not empty.
            if (!field.annotations.empty())
                annotated[typeName + "." + field.path] = field.annotations;
        }
    }
    return annotated;
}

// Header("Gender") gives CustomHeaderAttribute("Gender"), and Header("Delta Event", true) gives
// CustomHeaderAttribute("Delta Event", true). The flag is written only when it is set, so a false
// one must not appear in the described text either.
std::string Header(const std::string& name, bool isTitle = false) {
    return "CustomHeaderAttribute(\"" + name + "\"" + (isTitle ? ", true)" : ")");
}

// What every racer kind shows of the shared racer core.
void AddRacerCore(std::map<std::string, Annotations>& expected, const std::string& kind) {
    for (const char* flag : {"isIdle", "isMobile", "hasTurnedToStone", "hasBeenDetected", "isGettingHit"})
        expected[kind + "." + flag] = {"ReadOnlyAttribute"};
    // The lists are compared element by element, so the range has to be described before the
    // tooltip, as it stands here.
    expected[kind + ".pushableBreakSight"] = {
        "RangeAttribute(-1, 1)",
        "TooltipAttribute(\"Least cosine between the facing and the way to the crate\")"};
    expected[kind + ".minPunchSight"] = {
        "RangeAttribute(-1, 1)",
        "TooltipAttribute(\"A punch lands above this cosine between facing and victim\")"};
}

TEST(DescribeFields, AnnotationsSitOnExactlyTheirFields) {
    std::map<std::string, Annotations> expected = {
        {"AI.directionCheckFrequency", {Header("Movement")}},
        {"AI.gender", {Header("Gender")}},
        {"AI.stonePoseStayInterval", {Header("Stone Pose")}},
        {"AI.maxRayDistance", {Header("Obstacle Avoidance")}},
        {"Player.stoneBreakTapAmount", {Header("Stone Pose")}},
        {"Player.hasInput", {"ReadOnlyAttribute"}},
        {"FieldOfView.rayMask", {Header("FOV Visualization", true)}},
        {"FieldOfView.rayCount", {"CoreExtensions::ReadOnlyAttribute"}},
        {"InputPanel.OnDragFullInfo", {Header("Full Info Events", true)}},
        {"InputPanel.OnDragDelta", {Header("Delta Event", true)}},
        {"InputPanel.OnDragPosition", {Header("Position Events", true)}},
        {"InputPanel.OnPointerDownEvent", {Header("Pointer Events", true)}},
        {"CanvasReferenceScaler.mainReferenceResolution", {Header("Canvas Reference Setup", true)}},
        {"CanvasReferenceScaler.matchWidthOrHeight", {"RangeAttribute(0, 1)"}},
    };
    // Each call adds seven entries, five flags and two sight limits. With the 14 listed above, 28
    // annotated fields are expected in all.
    AddRacerCore(expected, "AI");
    AddRacerCore(expected, "Player");

    const std::map<std::string, Annotations> actual = AnnotatedFields();
    // The first loop finds annotations that are missing or changed, and the loop after it finds
    // annotations on fields that should have none. Either alone would let the other kind of
    // difference through.
    for (const auto& [field, annotations] : expected) {
        SCOPED_TRACE(field);
        const auto found = actual.find(field);
        // This must be an ASSERT, because the next line dereferences the iterator. The first
        // missing field therefore ends the test before the extra ones are looked at.
        ASSERT_NE(found, actual.end()) << "not annotated";
        EXPECT_EQ(found->second, annotations);
    }
    for (const auto& [field, annotations] : actual)
        EXPECT_TRUE(expected.contains(field)) << field << " carries " << annotations.front();
}

TEST(DescribeFields, TheListingShowsKindDefaultAndAnnotations) {
    app_test::TempFolder folder;
    const app_test::ProcessOutcome outcome =
        app_test::RunProcess(STONESPRINT_EXECUTABLE, {"--describe-fields"}, folder.Path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.err.empty());
    // An entry has to equal a whole output line, but the order of the lines is not checked. The
    // two adjacent strings for mainReferenceResolution join into one line. The last entry has no
    // brackets: a field without annotations is still listed, with its kind and default.
    for (const char* line : {
             "AI.directionCheckFrequency: float = 0.1 [CustomHeaderAttribute(\"Movement\")]",
             "AI.isMobile: bool = false [ReadOnlyAttribute]",
             "FieldOfView.rayCount: int = 100 [CoreExtensions::ReadOnlyAttribute]",
             "CanvasReferenceScaler.mainReferenceResolution: vector2 = (1536, 2048) "
             "[CustomHeaderAttribute(\"Canvas Reference Setup\", true)]",
             "Player.stoneBreakTapAmount: int = 10 [CustomHeaderAttribute(\"Stone Pose\")]",
             "AI.freezeAvoidanceResult: float = 0.5",
         }) {
        EXPECT_NE(std::find(outcome.out.begin(), outcome.out.end(), line), outcome.out.end()) << line;
    }
}

}  // namespace
