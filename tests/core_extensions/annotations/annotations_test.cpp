// The values the inspector annotations carry, and that annotated fields are fields the inspector can see.

#include <gtest/gtest.h>

#include "core_extensions/annotations/canvas_reference_scaler.h"
#include "core_extensions/annotations/field_annotation.h"
#include "engine/core/field_rows.h"
#include "engine/testing/harness.h"

namespace CoreExtensions {
namespace {

TEST(AnnotationsTest, ConstructionGivesTheDocumentedValues) {
    const CustomHeaderAttribute plain("Movement");
    EXPECT_EQ(plain.Name(), "Movement");
    EXPECT_FALSE(plain.IsTitle());
    EXPECT_TRUE(CustomHeaderAttribute("Pointer Events", true).IsTitle());

    struct GroupCase {
        const char* name;
        GroupAttribute group;
        const char* prefixText;
        bool onlyShowPrefixIfNotExpanded;
    };
    const GroupCase groups[] = {
        {"without arguments", GroupAttribute(), "", false},
        {"with a prefix only", GroupAttribute("Tuning: "), "Tuning: ", true},
        {"with a prefix, shown always", GroupAttribute("Tuning: ", false), "Tuning: ", false},
    };
    for (const GroupCase& testCase : groups) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.group.PrefixText(), testCase.prefixText);
        EXPECT_EQ(testCase.group.OnlyShowPrefixIfNotExpanded(), testCase.onlyShowPrefixIfNotExpanded);
    }
}

TEST(AnnotationsTest, PropertiesCanBeWritten) {
    CustomHeaderAttribute header("Old");
    header.SetName("New");
    header.SetIsTitle(true);
    EXPECT_EQ(header, CustomHeaderAttribute("New", true));
    GroupAttribute group;
    group.SetPrefixText("P");
    group.SetOnlyShowPrefixIfNotExpanded(true);
    EXPECT_EQ(group, GroupAttribute("P"));
}

TEST(AnnotationsTest, EveryAnnotatedFieldOfTheScalerIsInItsFieldList) {
    engine::Harness harness;
    auto* scaler = harness.GetScene().CreateObject("Canvas").AddComponent<CanvasReferenceScaler>();
    std::vector<std::string> paths;
    for (const engine::InspectedField& row : engine::InspectFields(*scaler))
        paths.push_back(row.path);

    ASSERT_FALSE(CanvasReferenceScaler::FieldAnnotations().empty());
    for (const FieldAnnotation& annotated : CanvasReferenceScaler::FieldAnnotations()) {
        SCOPED_TRACE(annotated.field);
        EXPECT_NE(std::find(paths.begin(), paths.end(), annotated.field), paths.end());
    }
    EXPECT_EQ(
        CanvasReferenceScaler::FieldAnnotations().front(),
        (FieldAnnotation{"mainReferenceResolution", CustomHeaderAttribute("Canvas Reference Setup", true)}));
}

}  // namespace
}  // namespace CoreExtensions
