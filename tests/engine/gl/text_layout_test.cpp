// Where the runs of a UI label land in its box: breaks at the label's own line breaks, wrapping only when
// the wrapped lines fit the box, the nine alignments, and runs of different styles kept apart.

#include <gtest/gtest.h>

#include "engine/gl/text_layout.h"

namespace engine {
namespace {

// Ten pixels a character; bold pieces two more, as the painter's heavier stroke makes them.
float Measure(std::string_view text, bool isBold) {
    // The bold extra counts once per measured piece, not per character: "now" is 30 wide plain and
    // 32 bold. Expected positions below rest on these sums.
    return static_cast<float>(text.size()) * 10.0f + (isBold ? 2.0f : 0.0f);
}

// One white, regular run, so any split into several pieces comes from line breaking and not from a
// change of style.
std::vector<TextRun> Plain(const std::string& text) {
    return {TextRun{text, {1, 1, 1, 1}, false}};
}

// Rebuilds the lines from the pieces by joining neighbours that share a y. It needs pieces in line
// order and exactly equal y values within a line. The first piece must not sit at -1, or there
// would be no line to append to; the callers align to the top, where the first line starts at 0.
std::vector<std::string> Lines(const TextBlock& block) {
    std::vector<std::string> lines;
    float y = -1.0f;
    for (const TextPiece& piece : block.pieces) {
        if (piece.position.y != y) {
            lines.emplace_back();
            y = piece.position.y;
        }
        lines.back() += piece.text;
    }
    return lines;
}

TEST(TextLayout, LinesBreakAtSpacesOnlyWhenTheWrappedLinesFitTheBox) {
    struct Case {
        const char* name;
        std::string text;
        glm::vec2 box;
        std::vector<std::string> lines;
    };
    // With 40 per line, "Hold to run, let go to stop" is 270 wide in a box of 150: "Hold to run,"
    // takes 120, adding " let" would make 160, so the line breaks there, and two lines need 80 of
    // the 100 available. "TAP TO PLAY" is 110 wide in 90, but two lines would need 80 of only 40,
    // so it stays whole.
    const std::vector<Case> cases = {
        {"fits on one line", "TAP TO PLAY", {200, 40}, {"TAP TO PLAY"}},
        {"wraps where the box has room for two lines",
         "Hold to run, let go to stop",
         {150, 100},
         {"Hold to run,", "let go to stop"}},
        // Too wide, but no room below: one line that spills over both sides rather than a cut title.
        {"a title too wide for a one-line box stays whole", "TAP TO PLAY", {90, 40}, {"TAP TO PLAY"}},
        {"the label's own line breaks always count", "1. Emma\n2. YOU", {500, 20}, {"1. Emma", "2. YOU"}},
        {"a word longer than the box gets a line of its own",
         "a verylongword b",
         {60, 200},
         {"a", "verylongword", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextBlock block = LayoutText(Plain(c.text), c.box, TextAlignment::UpperLeft, 40.0f, Measure);
        EXPECT_EQ(Lines(block), c.lines);
        // Lines() counts rows that have pieces, so the block's own count is checked separately
        // against the same expectation.
        EXPECT_EQ(block.lineCount, static_cast<int32_t>(c.lines.size()));
    }
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
    // "ab" is 20 wide; one line of 10 in a 100 x 50 box.
    struct Case {
        TextAlignment alignment;
        glm::vec2 position;
    };
    // The free space is 80 across and 40 down, with y growing downwards. Centre and middle take
    // half of it (40 and 20), right and lower take all of it (80 and 40).
    const std::vector<Case> cases = {
        {TextAlignment::UpperLeft, {0, 0}},      {TextAlignment::UpperCenter, {40, 0}},
        {TextAlignment::UpperRight, {80, 0}},    {TextAlignment::MiddleLeft, {0, 20}},
        {TextAlignment::MiddleCenter, {40, 20}}, {TextAlignment::MiddleRight, {80, 20}},
        {TextAlignment::LowerLeft, {0, 40}},     {TextAlignment::LowerCenter, {40, 40}},
        {TextAlignment::LowerRight, {80, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextBlock block = LayoutText(Plain("ab"), {100, 50}, c.alignment, 10.0f, Measure);
        ASSERT_EQ(block.pieces.size(), 1u);
        EXPECT_EQ(block.pieces[0].position, c.position);
    }
}

TEST(TextLayout, EachLineIsCentredOnItsOwnWidthWithoutItsTrailingSpaces) {
    // The whole text is 70 wide in a box of 60, and two lines of 20 fit its height, so it wraps at
    // the space.
    const TextBlock block =
        LayoutText(Plain("abcd ef"), {60, 100}, TextAlignment::UpperCenter, 20.0f, Measure);
    ASSERT_EQ(Lines(block), (std::vector<std::string>{"abcd", "ef"}));
    // "abcd" is 40 wide, which leaves (60 - 40) / 2 = 10. Counting the space at the break would
    // make it 50 wide and start it at 5.
    EXPECT_FLOAT_EQ(block.pieces[0].position.x, 10.0f);
    EXPECT_FLOAT_EQ(block.pieces[1].position.x, 20.0f);
    EXPECT_FLOAT_EQ(block.pieces[1].position.y, 20.0f);
    // The block is as wide as its widest line, 40, and as high as two lines of 20; the box's own
    // size does not enter.
    EXPECT_EQ(block.size, glm::vec2(40, 40));
}

TEST(TextLayout, RunsOfOtherStylesStayApartAndKeepTheirColourAndWeight) {
    const glm::vec4 red{1, 0, 0, 1};
    // The line break ends the first run, so it must move the next run down without staying in the
    // first piece's text.
    const std::vector<TextRun> runs = {{"1. Emma\n", {1, 1, 1, 1}, false}, {"2. YOU", red, true}};
    const TextBlock block = LayoutText(runs, {500, 100}, TextAlignment::UpperLeft, 30.0f, Measure);
    ASSERT_EQ(block.pieces.size(), 2u);
    EXPECT_EQ(block.pieces[0].text, "1. Emma");
    EXPECT_FALSE(block.pieces[0].isBold);
    EXPECT_EQ(block.pieces[1].text, "2. YOU");
    EXPECT_EQ(block.pieces[1].color, red);
    EXPECT_TRUE(block.pieces[1].isBold);
    EXPECT_FLOAT_EQ(block.pieces[1].position.y, 30.0f);
}

TEST(TextLayout, ABoldWordInsideALineFollowsItsNeighboursWithoutOverlap) {
    const std::vector<TextRun> runs = {
        {"go ", {1, 1, 1, 1}, false}, {"now", {1, 1, 1, 1}, true}, {"!", {1, 1, 1, 1}, false}};
    const TextBlock block = LayoutText(runs, {500, 100}, TextAlignment::UpperLeft, 30.0f, Measure);
    ASSERT_EQ(block.pieces.size(), 3u);
    // The space ending "go " counts here because more text follows on the line: three characters
    // put "now" at 30. Its bold width of 32 then puts "!" at 62; measuring it as regular would
    // give 60 and let the two touch.
    EXPECT_FLOAT_EQ(block.pieces[1].position.x, 30.0f);
    EXPECT_FLOAT_EQ(block.pieces[2].position.x, 30.0f + 32.0f);
}

TEST(TextLayout, EmptyAndSpaceOnlyTextsGiveNothingToDraw) {
    // No runs at all and a run of nothing but spaces must both yield an empty piece list, even
    // with centring asked for.
    EXPECT_TRUE(LayoutText({}, {100, 100}, TextAlignment::MiddleCenter, 20.0f, Measure).pieces.empty());
    EXPECT_TRUE(
        LayoutText(Plain("   "), {100, 100}, TextAlignment::MiddleCenter, 20.0f, Measure).pieces.empty());
}

}  // namespace
}  // namespace engine
