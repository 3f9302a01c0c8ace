// Materials: property identifiers, kinds and neutral answers, copies; HTML colour texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/color_utility.h"
#include "engine/render/material.h"

namespace engine {
namespace {

TEST(MaterialPropertyIds, SameNameSameIdDifferentNamesDifferentIds) {
    const int32_t color = Material::PropertyToId("_Color");
    // Ids start above 0, which leaves 0 free to mean no property; its name is empty, as checked
    // below.
    EXPECT_GT(color, 0);
    EXPECT_EQ(Material::PropertyToId("_Color"), color);
    // The text is put together at run time, so it has another address than the literal. The id
    // must depend on the characters alone.
    EXPECT_EQ(Material::PropertyToId(std::string("_Co") + "lor"), color);
    const int32_t base = Material::PropertyToId("_BaseColor");
    EXPECT_NE(base, color);
    // Case matters: these are different shader properties.
    EXPECT_NE(Material::PropertyToId("_color"), color);
    EXPECT_EQ(Material::PropertyName(base), "_BaseColor");
    EXPECT_EQ(Material::PropertyName(0), "");
    // An id far above those handed out is answered with an empty name, not with a read out of
    // range.
    EXPECT_EQ(Material::PropertyName(1 << 30), "");
}

TEST(MaterialPropertyIds, NameAndIdReachTheSameProperty) {
    Material material;
    material.SetColor("_Tint", {1, 0, 0, 1});
    // The id is asked for after the property was set by name, and must still be the one the setter
    // used.
    const int32_t tint = Material::PropertyToId("_Tint");
    EXPECT_TRUE(material.HasProperty(tint));
    EXPECT_TRUE(material.HasProperty("_Tint"));
    EXPECT_EQ(material.GetColor(tint), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(material.HasProperty("_Missing"));
}

TEST(MaterialProperties, GettersAnswerNeutralValuesForMissingOrOtherKinds) {
    Material material;
    material.SetFloat("_Glossiness", 0.5f);
    // The stored 0.5 is not turned into a grey: a property of another kind reads like a missing
    // one.
    EXPECT_EQ(material.GetColor("_Glossiness"), glm::vec4(0.0f));
    EXPECT_EQ(material.GetColor("_Nothing"), glm::vec4(0.0f));
    EXPECT_EQ(material.GetFloat("_Nothing"), 0.0f);
    EXPECT_EQ(material.GetTexture("_Nothing"), "");
    // Scale is the one getter whose neutral value is 1 and not 0, so a texture without a scale is
    // neither shrunk nor stretched.
    EXPECT_EQ(material.GetTextureScale("_Nothing"), glm::vec2(1.0f));
    EXPECT_EQ(material.GetTextureOffset("_Nothing"), glm::vec2(0.0f));
    // Asking for the wrong kind above must not have changed the stored float.
    EXPECT_EQ(material.GetFloat("_Glossiness"), 0.5f);
}

TEST(MaterialProperties, TexturesCarryScaleAndOffsetAndASetterOfAnotherKindReplacesTheProperty) {
    Material material;
    // Setting only the scale already creates the texture property, with an empty texture name.
    material.SetTextureScale("_MainTex", {20, 30});
    EXPECT_TRUE(material.HasProperty("_MainTex"));
    EXPECT_EQ(material.GetTexture("_MainTex"), "");
    // Naming the texture afterwards must keep the scale of 20 by 30, so the setters for one
    // texture may come in any order.
    material.SetTexture("_MainTex", "floor.png");
    material.SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(material.GetTexture("_MainTex"), "floor.png");
    EXPECT_EQ(material.GetTextureScale("_MainTex"), glm::vec2(20, 30));
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
    // Three texture setters have filled one entry, not three. It is an ASSERT because entry 0 is
    // read further down.
    ASSERT_EQ(material.Properties().size(), 1u);

    // The float takes over the same entry. The old scale is lost with the texture, so the getter
    // falls back to 1 by 1 instead of 20 by 30.
    material.SetFloat("_MainTex", 2.0f);
    EXPECT_EQ(material.Properties().size(), 1u);
    EXPECT_EQ(material.Properties()[0].type, MaterialPropertyType::Float);
    EXPECT_EQ(material.GetTextureScale("_MainTex"), glm::vec2(1.0f));
}

TEST(MaterialProperties, EveryEditChangesTheVersion) {
    Material material;
    uint64_t version = material.Version();
    // One edit per pass, and the version is noted after each, so every edit must raise it above
    // the one before. The size of the step is left open.
    for (int i = 0; i < 4; ++i) {
        switch (i) {
            case 0:
                material.SetColor("_Color", glm::vec4(1.0f));
                break;
            case 1:
                material.SetFloat("_Cutoff", 0.5f);
                break;
            case 2:
                material.SetTextureScale("_MainTex", {2, 2});
                break;
            case 3:
                material.SetShader("Unlit");
                break;
        }
        EXPECT_GT(material.Version(), version) << "edit " << i;
        version = material.Version();
    }
}

TEST(MaterialClone, IsIndependentWithItsOwnId) {
    Material original("Stone", "Standard");
    original.SetColor("_Color", {0.5f, 0.5f, 0.5f, 1.0f});
    auto copy = original.Clone();
    EXPECT_NE(copy->Id(), original.Id());
    EXPECT_EQ(copy->Name(), "Stone");
    EXPECT_EQ(copy->Shader(), "Standard");
    // Editing the copy must leave the original grey, which shows that the properties were copied
    // and are not shared.
    copy->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(original.GetColor("_Color"), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The copy starts with no instance owner and no asset name, so it does not pass for a material
    // that came from a file.
    EXPECT_EQ(copy->InstanceOwner(), 0);
    EXPECT_EQ(copy->AssetName(), "");
}

TEST(HtmlColors, ParsesHexFormsAndNames) {
    struct Case {
        const char* text;
        glm::vec4 color;
    };
    // Short forms double each digit: "#0F08" reads as 00 FF 00 88, and hex 88 is 136, so alpha is
    // 136/255. Without alpha digits alpha is 1. Names and hex digits are accepted in either case.
    const std::vector<Case> cases = {
        {"#FF0000", {1, 0, 0, 1}}, {"#00ff0080", {0, 1, 0, 128.0f / 255.0f}},
        {"#F00", {1, 0, 0, 1}},    {"#0F08", {0, 1, 0, 136.0f / 255.0f}},
        {"red", {1, 0, 0, 1}},     {"Grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
        {"MAGENTA", {1, 0, 1, 1}}, {"#000000", {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        // Starts at -1, outside the range of a colour, so a component the parser left unwritten
        // would show.
        glm::vec4 color{-1.0f};
        EXPECT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(color[i], c.color[i], 1e-6f) << c.text << " component " << i;
    }
}

// Covers digit counts other than 3, 4, 6 and 8, a letter that is not hex, a missing "#", a longer
// word that begins with a colour name, and spaces, which are not trimmed.
TEST(HtmlColors, RefusesOtherTextsWithTransparentBlack) {
    for (const char* text :
         {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "reddish", " red", "#FF0000 "}) {
        // Starts at 0.3 so that the check for zeros proves the failed parse wrote to the colour,
        // alpha included.
        glm::vec4 color{0.3f};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << "'" << text << "'";
        EXPECT_EQ(color, glm::vec4(0.0f)) << text;
    }
}

TEST(HtmlColors, WritesUpperCaseHexRoundedAndClamped) {
    // 0.5 * 255 is 127.5, which rounds up to 128, hex 80. Cutting off the fraction would give 7F.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB({1, 0.5f, 0, 1}), "FF8000");
    // 2 is clamped to 1 and gives FF, -1 is clamped to 0 and gives 00, and 0.2 * 255 is 51, hex
    // 33.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA({2, -1, 0, 0.2f}), "FF000033");
}

}  // namespace
}  // namespace engine
