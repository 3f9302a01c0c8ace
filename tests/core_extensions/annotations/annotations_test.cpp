// The values the inspector annotations carry, how each describes itself, and the scaler's annotated fields.

#include <gtest/gtest.h>

#include "core_extensions/annotations/canvas_reference_scaler.h"
#include "core_extensions/annotations/custom_header_attribute.h"
#include "core_extensions/annotations/group_attribute.h"
#include "core_extensions/annotations/read_only_attribute.h"
#include "engine/core/field_describer.h"
#include "engine/core/field_hints.h"

namespace CoreExtensions {
namespace {

// Pins down the values the annotation classes hold and the text they turn into. The first tests
// build attributes through constructors and setters and compare them through getters or with ==.
// The later ones call Describe() on each attribute, then let engine::DescribeFields walk a
// CanvasReferenceScaler, whose expected annotations are written in that same Describe() form. A
// changed default or format therefore shows here as a text mismatch.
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
    // The flag's default depends on the constructor: no arguments give false, while a prefix alone
    // gives true. Showing a prefix at all times takes an explicit false.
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
    // A default group starts with the flag false and GroupAttribute("P") with true, so setting the
    // prefix alone would not give both the same values.
    group.SetOnlyShowPrefixIfNotExpanded(true);
    EXPECT_EQ(group, GroupAttribute("P"));
}

TEST(AnnotationsTest, EachDescribesItselfWithItsValues) {
    // The header leaves its title flag out of the text when it is false, while the group writes
    // both values, even an empty prefix. Whole floats lose their decimals, so -1.0f reads -1.
    const std::pair<std::string, const char*> cases[] = {
        {CustomHeaderAttribute("Movement").Describe(), "CustomHeaderAttribute(\"Movement\")"},
        {CustomHeaderAttribute("Pointer Events", true).Describe(),
         "CustomHeaderAttribute(\"Pointer Events\", true)"},
        {GroupAttribute().Describe(), "GroupAttribute(\"\", false)"},
        {GroupAttribute("Tuning: ").Describe(), "GroupAttribute(\"Tuning: \", true)"},
        {ReadOnlyAttribute().Describe(), "CoreExtensions::ReadOnlyAttribute"},
        {engine::RangeAttribute(-1.0f, 0.5f).Describe(), "RangeAttribute(-1, 0.5)"},
        {engine::MinAttribute(0.0f).Describe(), "MinAttribute(0)"},
        {engine::TooltipAttribute("seconds").Describe(), "TooltipAttribute(\"seconds\")"},
        {engine::HideInInspectorAttribute().Describe(), "HideInInspectorAttribute"},
    };
    for (const auto& [described, expected] : cases)
        EXPECT_EQ(described, expected);
}

// The scaler's fields as an inspector shows them, defaults included.
TEST(AnnotationsTest, TheScalerDescribesItsDefaultsAndAnnotations) {
    CanvasReferenceScaler scaler;
    // Each entry holds the name, type, default value as text and annotations. Vectors compare
    // element by element, so the order of the fields counts too.
    const std::vector<engine::DescribedField> expected = {
        {"mainReferenceResolution",
         "vector2",
         "(1536, 2048)",
         {"CustomHeaderAttribute(\"Canvas Reference Setup\", true)"}},
        {"matchWidthOrHeight", "float", "0", {"RangeAttribute(0, 1)"}},
        {"uiScaleMode", "int", "1", {}},
    };
    EXPECT_EQ(engine::DescribeFields(scaler), expected);
}

}  // namespace
}  // namespace CoreExtensions
