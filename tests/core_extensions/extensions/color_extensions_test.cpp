// Colours from text: the parser's verdict and colour, whatever component is passed.

#include <gtest/gtest.h>

#include "core_extensions/extensions/color_extensions.h"

namespace CoreExtensions {
namespace {

TEST(TryGetColor, GivesTheParsersVerdictAndColour) {
    glm::vec4 color{0.5f};
    EXPECT_TRUE(ColorExtensions::TryGetColor(nullptr, "#FF000080", color));
    EXPECT_EQ(color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
    EXPECT_TRUE(ColorExtensions::TryGetColor(nullptr, "yellow", color));
    EXPECT_EQ(color, glm::vec4(1, 1, 0, 1));
    EXPECT_FALSE(ColorExtensions::TryGetColor(nullptr, "#XYZ", color));
    EXPECT_EQ(color, glm::vec4(0.0f));
    EXPECT_FALSE(ColorExtensions::TryGetColor(nullptr, "", color));
}

}  // namespace
}  // namespace CoreExtensions
