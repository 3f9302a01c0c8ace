// The ranking board: place texts, the board's lines with the player's in red, and how it follows the race.

#include "game/presentation/ranking_board.h"

#include "tests/game/flow/race_scene.h"

namespace race_test {
namespace {

// Covers the text of the ranking board in two ways: directly, through the static functions that
// format a place and a list of racers, and through a loaded race, where the text is read back from
// the canvas. The two small helpers build the expected lines, so a change of the board's format
// has to be made in them as well. The race tests move racers and then start the level, since the
// start is what brings the board up to date.
TEST(RankingBoard, PlaceTexts) {
    const std::vector<std::pair<int32_t, const char*>> cases{{1, "1st"},   {2, "2nd"},   {3, "3rd"},
                                                             {4, "4th"},   {11, "11th"}, {12, "12th"},
                                                             {21, "21th"}, {22, "22th"}, {0, "0th"}};
    for (const auto& [order, text] : cases)
        EXPECT_EQ(game::RankingBoard::OrderText(order), text) << order;
}

// Line(2, "James") gives "2. James" and a line break. The break ends every line, the last one
// included.
std::string Line(int place, const std::string& name) {
    return std::to_string(place) + ". " + name + "\n";
}
// The colour tag encloses both place and name, with the line break outside it. The player appears
// as YOU, not under a drawn name.
std::string PlayerLine(int place) {
    return "<color=#FF0000>" + std::to_string(place) + ". YOU</color>\n";
}

TEST(RankingBoard, OneFrameAfterLoadingItListsThePlayerInRedThenTheLevelsRacers) {
    RaceWorld world;
    ASSERT_TRUE(world.Load());
    world.harness.Advance(2);
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking"), PlayerLine(1) + Line(2, world.Ai(0).CharacterName()) +
                                                           Line(3, world.Ai(1).CharacterName()) +
                                                           Line(4, world.Ai(2).CharacterName()));
    EXPECT_NE(world.Ai(0).CharacterName(), "YOU") << "computer racers draw a name before their first frame";
}

TEST(RankingBoard, ThePlayerInThirdPlaceHasTheRedThirdLine) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    // Racers further along z rank higher: 9 comes before 8, and both come before the player and
    // the first computer racer, who stay where they were.
    world.MoveTo(world.Ai(1), {4, 0, 9});
    world.MoveTo(world.Ai(2), {6, 0, 8});
    world.Game().OnLevelStart();
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking"),
              Line(1, world.Ai(1).CharacterName()) + Line(2, world.Ai(2).CharacterName()) + PlayerLine(3) +
                  Line(4, world.Ai(0).CharacterName()));
}

TEST(RankingBoard, AfterAReplayItKeepsTheLastRaceUntilTheNextStart) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    world.MoveTo(world.Ai(0), {2, 0, 9});
    world.Game().OnLevelStart();
    world.Cross(world.Ai(0));
    // A copy of the text, taken after the crossing, so that later changes on the canvas cannot
    // alter it.
    const std::string lastRace = world.TextOf("Canvas/Gameplay/Ranking");
    // rfind with position 0 tests for a prefix. The player's line would begin with the colour tag,
    // so a plain "1. " shows that a computer racer leads.
    ASSERT_EQ(lastRace.rfind("1. ", 0), 0u);

    world.Levels().ReplayLevel();
    // Time passes after the replay so that a late refresh of the board would be noticed as well.
    world.harness.AdvanceSeconds(1.5f);
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking"), lastRace);
    world.Game().OnLevelStart();
    EXPECT_EQ(world.TextOf("Canvas/Gameplay/Ranking").rfind(PlayerLine(1), 0), 0u);
}

TEST(RankingBoard, RacersNoLongerPresentAreLeftOut) {
    RaceWorld world;
    ASSERT_TRUE(world.LoadAndSettle());
    const std::string second = world.Ai(1).CharacterName();
    std::vector<engine::Handle<game::BaseCharacter>> ranking{&world.Ai(0), &world.ThePlayer(), &world.Ai(1)};
    // The list still holds a handle to the destroyed racer. It must be skipped without using up a
    // number: the player moves from second to first, the other racer from third to second.
    world.harness.GetScene().DestroyImmediate(&world.Ai(0).GetGameObject());
    EXPECT_EQ(game::RankingBoard::RankingText(ranking), PlayerLine(1) + Line(2, second));
}

}  // namespace
}  // namespace race_test
