// Rich-text markup of the labels: runs, nesting, and malformed markup shown as plain text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Feeds markup strings to ParseRichText and checks the styled runs that come back. A table covers
// well-formed, nested and malformed tags from a white, non-bold base style, and separate tests
// vary that base style. A random test checks rules that hold for any input: text kept in order, no
// empty runs, no equal neighbours. The last test goes through a Text label, whose runs follow its
// text, colour and rich-text switch.
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
// Hex 80 is 128, so the alpha is 128/255, about 0.502, and not 0.5.
constexpr glm::vec4 kHalfBlue{0.0f, 0.0f, 1.0f, 128.0f / 255.0f};

// Markup and the exact runs it must give. Runs are compared whole, so text that is split
// differently fails even if it would look the same.
struct RichTextCase {
    std::string name;
    std::string markup;
    std::vector<TextRun> runs;
};

void PrintTo(const RichTextCase& c, std::ostream* out) {
    *out << c.name;
}

// Makes failures readable by writing each run as text, colour and an optional bold mark, for
// example "[On|1.000000,1.000000,1.000000,1.000000|b]".
std::string Describe(const std::vector<TextRun>& runs) {
    std::string text;
    for (const TextRun& run : runs) {
        text += "[" + run.text + "|" + std::to_string(run.color.x) + "," + std::to_string(run.color.y) + "," +
                std::to_string(run.color.z) + "," + std::to_string(run.color.w) + (run.isBold ? "|b" : "") +
                "]";
    }
    return text;
}

class RichTextTable : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextTable, ParsesIntoStyledRuns) {
    const RichTextCase& c = GetParam();
    const std::vector<TextRun> runs = ParseRichText(c.markup, kWhite, false);
    EXPECT_EQ(runs, c.runs) << "got " << Describe(runs) << "\nwant " << Describe(c.runs);
}

// A tag takes effect only as part of a pair; otherwise its characters stay in the text. A closing
// tag pairs with the nearest open tag of its kind: in "<b><b>x</b>" the inner pair makes x bold
// and the first "<b>" is shown. Pairs may cross, so in the crossed case y stays red after bold has
// ended.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTable,
    ::testing::Values(
        RichTextCase{"empty", "", {}}, RichTextCase{"plain", "1. Emma\n", {{"1. Emma\n", kWhite, false}}},
        RichTextCase{"ranking line of the player",
                     "1. Emma\n<color=#FF0000>2. YOU</color>\n",
                     {{"1. Emma\n", kWhite, false}, {"2. YOU", kRed, false}, {"\n", kWhite, false}}},
        RichTextCase{"colour with alpha", "<color=#0000FF80>sea</color>", {{"sea", kHalfBlue, false}}},
        RichTextCase{"lower-case hex", "<color=#00ff00>go</color>", {{"go", kGreen, false}}},
        RichTextCase{
            "bold inside text", "Toggle to <b>On</b>", {{"Toggle to ", kWhite, false}, {"On", kWhite, true}}},
        RichTextCase{"nested colours restore the outer one",
                     "<color=#FF0000>a<color=#00FF00>b</color>c</color>",
                     {{"a", kRed, false}, {"b", kGreen, false}, {"c", kRed, false}}},
        RichTextCase{"bold and colour nested",
                     "<b>x<color=#FF0000>y</color></b>z",
                     {{"x", kWhite, true}, {"y", kRed, true}, {"z", kWhite, false}}},
        RichTextCase{"crossed tags close by kind",
                     "<b><color=#FF0000>x</b>y</color>",
                     {{"x", kRed, true}, {"y", kRed, false}}},
        RichTextCase{"neighbours of one style merge", "<b>a</b><b>b</b>", {{"ab", kWhite, true}}},
        RichTextCase{"empty tag pair leaves nothing", "a<b></b>b", {{"ab", kWhite, false}}},
        // Malformed markup: shown as written.
        RichTextCase{"unclosed bold", "<b>hello", {{"<b>hello", kWhite, false}}},
        RichTextCase{"unclosed colour", "<color=#FF0000>hello", {{"<color=#FF0000>hello", kWhite, false}}},
        RichTextCase{"closing tag never opened", "a</b>b</color>", {{"a</b>b</color>", kWhite, false}}},
        RichTextCase{
            "one of two opens unclosed", "<b><b>x</b>", {{"<b>", kWhite, false}, {"x", kWhite, true}}},
        RichTextCase{"short hex", "<color=#FFF>x</color>", {{"<color=#FFF>x</color>", kWhite, false}}},
        RichTextCase{
            "bad hex digit", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite, false}}},
        RichTextCase{
            "seven hex digits", "<color=#FF00000>x</color>", {{"<color=#FF00000>x</color>", kWhite, false}}},
        RichTextCase{"named colour is not understood",
                     "<color=red>x</color>",
                     {{"<color=red>x</color>", kWhite, false}}},
        RichTextCase{"unknown tag", "<i>x</i>", {{"<i>x</i>", kWhite, false}}},
        RichTextCase{"upper-case tag", "<B>x</B>", {{"<B>x</B>", kWhite, false}}},
        RichTextCase{"spaces inside a tag", "< b>x</b >", {{"< b>x</b >", kWhite, false}}},
        RichTextCase{"lone angle brackets", "a < b > c <", {{"a < b > c <", kWhite, false}}},
        RichTextCase{"bracket before a tag", "<<b>x</b>", {{"<", kWhite, false}, {"x", kWhite, true}}},
        RichTextCase{"tag cut off at the end", "x<color=#FF00", {{"x<color=#FF00", kWhite, false}}},
        RichTextCase{"only a bracket", "<", {{"<", kWhite, false}}}),
    [](const ::testing::TestParamInfo<RichTextCase>& info) {
        // Test names may hold only letters, digits and underscores, so "lower-case hex" becomes
        // "lower_case_hex". Two case names must not become equal by this replacement.
        std::string name;
        // The cast in the loop matters: std::isalnum is undefined for negative values, which a
        // plain char can have.
        for (char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(RichText, TagColourKeepsTheLabelsFade) {
    const glm::vec4 halfWhite{1.0f, 1.0f, 1.0f, 0.5f};
    const std::vector<TextRun> runs = ParseRichText("<color=#FF0000>x</color>y", halfWhite, false);
    ASSERT_EQ(runs.size(), 2u);
    // The tag replaces red, green and blue but leaves the label's alpha of 0.5, so a label that
    // fades out takes its coloured parts along.
    EXPECT_EQ(runs[0].color, (glm::vec4{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(runs[1].color, halfWhite);
}

TEST(RichText, BoldLabelStaysBoldAfterClosingTag) {
    const std::vector<TextRun> runs = ParseRichText("a<b>b</b>c", kWhite, true);
    // The closing tag goes back to the label's own style, which is bold. All three letters then
    // have one style and merge into a single run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].isBold);
    EXPECT_EQ(runs[0].text, "abc");
}

// Random soup of tag fragments: never a crash, never an empty run, and what is shown is the markup with
// some characters left out (tags), in order.
TEST(RichText, RandomMarkupNeverBreaks) {
    // Whole tags are mixed with loose fragments, which can also join into a tag: "<", "b" and ">"
    // in a row make a valid opening tag.
    const std::vector<std::string> pieces = {
        "<b>", "</b>", "<color=#FF0000>", "</color>", "<color=#00FF0080>",
        "<",   ">",    "<color=#",        "b",        "x",
        "\n",  "</",   "<color=#ZZZZZZ>", "/",        "="};
    // A fixed seed gives the same strings on each run, so a failure can be repeated.
    Random::Seed(7);
    for (int round = 0; round < 2000; ++round) {
        std::string markup;
        // The piece index below uses size() as its upper bound, so the bound has to be exclusive.
        // This count therefore runs from 0 to 11, and empty markup is covered too.
        const int count = Random::Range(0, 12);
        for (int i = 0; i < count; ++i)
            markup += pieces[static_cast<size_t>(Random::Range(0, static_cast<int>(pieces.size())))];
        const std::vector<TextRun> runs = ParseRichText(markup);
        const std::string shown = VisibleText(runs);
        // Looks for each shown character from just behind the last match. For "<b>x</b>" and the
        // shown "x", the match is at 3 and the search goes on from 4, so reordered or invented
        // text fails.
        size_t at = 0;
        for (char c : shown) {
            at = markup.find(c, at);
            ASSERT_NE(at, std::string::npos) << "'" << shown << "' is not drawn from '" << markup << "'";
            ++at;
        }
        for (const TextRun& run : runs)
            ASSERT_FALSE(run.text.empty()) << markup;
        // Neighbouring runs must differ in colour or boldness; equal ones should have been merged
        // by the parser.
        for (size_t i = 1; i < runs.size(); ++i) {
            ASSERT_FALSE(runs[i].color == runs[i - 1].color && runs[i].isBold == runs[i - 1].isBold)
                << markup;
        }
    }
}

TEST(TextLabel, RunsFollowTextColourAndRichTextSwitch) {
    // The label stands alone, without an object or canvas, and is changed through its fields. Runs
    // must match the new values on the next call, with no refresh in between.
    Text label;
    label.text = "Last Action\nToggle to <b>Off</b>";
    EXPECT_EQ(label.VisibleText(), "Last Action\nToggle to Off");
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_TRUE(label.Runs()[1].isBold);

    label.color = kRed;
    // Text outside colour tags takes the label's current colour, not the one it had when the text
    // was set.
    EXPECT_EQ(label.Runs()[0].color, kRed);

    // With the switch off, the tags are ordinary characters, so a single run holds the text as
    // written.
    label.isRichText = false;
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, "Last Action\nToggle to <b>Off</b>");

    label.text.clear();
    EXPECT_TRUE(label.Runs().empty());
}

}  // namespace
}  // namespace engine
