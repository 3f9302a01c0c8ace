// The field listing over a Reflect list: each row's path, kind and value as the inspector shows them, and
// annotations on exactly the field they were given with, records and lists included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_describer.h"
#include "engine/core/field_hints.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

// Compares the rows DescribeFields gives for one component, and the text DescribeComponentFields
// gives for a whole registry, with exact expectations. Track mixes plain values, a list of Stage
// records, an unset reference and a vector, so one pass through its Reflect covers several kinds.
// Rows follow the order of the Reflect calls, with a list's elements directly after the list.
struct Stage {
    float max = 9.0f;
    std::string label = "far";
    void Reflect(FieldVisitor& visitor) {
        visitor.Field("max", max, MinAttribute(1.0f));
        visitor.Field("label", label);
    }
};

class Track : public Component {
    ENGINE_COMPONENT("Track")
public:
    float grip = 0.5f;
    bool isWet = false;
    // The elements differ in both fields, so a row showing the wrong element's value is noticed.
    std::vector<Stage> stages = {Stage{}, Stage{3.0f, "near"}};
    Handle<GameObject> finish;
    glm::vec3 wind{1.0f, 0.0f, -2.5f};
    void Reflect(FieldVisitor& visitor) override {
        visitor.Field("grip", grip, RangeAttribute(0.0f, 1.0f), TooltipAttribute("tyre on tarmac"));
        visitor.Field("isWet", isWet);
        // The annotation belongs to the list's own row; the element rows below it must not inherit
        // it.
        visitor.Field("stages", stages, HideInInspectorAttribute());
        visitor.Field("finish", finish);
        visitor.Field("wind", wind);
    }
};

// Without a Reflect of its own it has no fields, and the listing shows just its name on a line.
class Empty : public Component {
    ENGINE_COMPONENT("Empty")
};

TEST(FieldDescriber, RowsCarryKindValueAndTheirOwnAnnotations) {
    Track track;
    const std::vector<DescribedField> expected = {
        {"grip", "float", "0.5", {"RangeAttribute(0, 1)", "TooltipAttribute(\"tyre on tarmac\")"}},
        {"isWet", "bool", "false", {}},
        {"stages", "list", "", {"HideInInspectorAttribute"}},
        {"stages[0]", "record", "", {}},
        {"stages[0].max", "float", "9", {"MinAttribute(1)"}},
        {"stages[0].label", "text", "\"far\"", {}},
        {"stages[1]", "record", "", {}},
        {"stages[1].max", "float", "3", {"MinAttribute(1)"}},
        {"stages[1].label", "text", "\"near\"", {}},
        {"finish", "reference to object", "none", {}},
        {"wind", "vector3", "(1, 0, -2.5)", {}},
    };
    EXPECT_EQ(DescribeFields(track), expected);
    // Reflect hands out its fields by mutable reference, so a visitor could alter them or resize
    // the list.
    EXPECT_EQ(track.stages.size(), 2u) << "describing changes nothing";
}

TEST(FieldDescriber, TheListingNamesEveryRegisteredTypeOneLineAField) {
    ComponentRegistry registry;
    registry.Register<Empty>();
    registry.Register<Track>();
    const std::string listing = DescribeComponentFields(registry);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with check.
    EXPECT_EQ(listing.rfind("Empty\nTrack.grip: float = 0.5 [RangeAttribute(0, 1)] "
                            "[TooltipAttribute(\"tyre on tarmac\")]\nTrack.isWet: bool = false\n"
                            "Track.stages: list [HideInInspectorAttribute]\n",
                            0),
              0u)
        << listing;
    // The newlines on both sides make this match a whole line, past the stage rows that the prefix
    // above leaves out.
    EXPECT_NE(listing.find("\nTrack.wind: vector3 = (1, 0, -2.5)\n"), std::string::npos) << listing;
}

}  // namespace
}  // namespace engine
