/*
 * Plays the game through simulated keys, clicks and passing seconds, then reads back the level the
 * GUI holds, the texts the menu writes and the games kept in the records. The plain tests change
 * the level by arrow keys, by pointer and through the window settings, and check that the menu's
 * texts follow. The parameterised test plays one game per level and ending, returns to the menu
 * and compares the board's figures, first for that level and then for every other. Menu texts are
 * checked by their position, so the order in which the menu writes them matters to nearly every
 * test here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/Painter.h"
#include "puzzle/GameClock.h"
#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "records/Records.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/StackOrder.h"

// The levels through the whole game: the menu's level control by keyboard
// and by pointer, whole games in the level chosen, and the board's figures
// of that level alone.
namespace kelvo {
namespace {

// The texts a screen writes, in order, the pictures left out.
class TextsPainted final : public Painter {
public:
    void clearTo(ALLEGRO_COLOR) override {}
    void drawPicture(ALLEGRO_BITMAP*, Point) override {}
    // Each text is copied into a string of its own, so the list stays valid whatever the screen
    // does with its buffer after the call.
    void drawText(ALLEGRO_FONT*, ALLEGRO_COLOR, Point, int, const char* text) override { texts.emplace_back(text); }

    std::vector<std::string> texts;
};

// An unknown key is reported as a failure but does not stop the test, so the classic level stands
// in to give the reference something to refer to.
const Level& levelOf(const char* key) {
    const Level* level = levelByKey(key);
    EXPECT_NE(level, nullptr) << key;
    return level ? *level : classicLevel();
}

// The middle of each arrow beside the level's name.
const Point previousArrow(58, 181);
const Point nextArrow(314, 181);

class LevelsTest : public test::GameFixture {
protected:
    // The base fixture is set up first, as the steps after it use its gui and pointer. The fixed
    // seed makes the deals repeat from run to run.
    void SetUp() override {
        GameFixture::SetUp();
        gui.seedDeals(2026);
        // The pointer rests on the menu's background, over no button.
        pointAt(60, 580);
    }

    // The level's name and clock, then the board's five figures.
    std::vector<std::string> menuTexts() {
        // A fresh painter for each call keeps texts of an earlier painting out of the list, so
        // index 0 is the level's name every time.
        TextsPainted painted;
        screen(menuScreen)->paint(painted);
        return painted.texts;
    }
    // The board's figures: played, won, best time, current and best run.
    using Figures = std::vector<std::string>;
    Figures figures() {
        // Both iterators must come from one vector, hence the local copy. The range takes indexes
        // 2 to 6, past the name and the clock, and needs the menu to have written at least seven
        // texts.
        const std::vector<std::string> texts = menuTexts();
        return Figures(texts.begin() + 2, texts.begin() + 7);
    }
    std::string focused() { return gui.getCurrentScreen()->getFocused(); }
    const char* chosen() { return gui.getLevel().key; }
};

TEST_F(LevelsTest, TheBoardFollowsStartAndLeftAndRightChangeTheLevelRoundTheTable) {
    EXPECT_STREQ(chosen(), "classic");
    keyChar(ALLEGRO_KEY_TAB);
    keyChar(ALLEGRO_KEY_TAB);
    ASSERT_EQ(focused(), "levelBoard");
    EXPECT_TRUE(shows(menuScreen, "levelBoardLit"));

    // The walk starts at the classic, passes the last level, wraps to the classic and ends on
    // five. The leftward walk below goes on from there: back to the classic, then round the other
    // end to seven.
    const char* const rightward[] = {"five", "six", "seven", "classic", "five"};
    for (const char* key : rightward) {
        keyChar(ALLEGRO_KEY_RIGHT);
        EXPECT_STREQ(chosen(), key);
        EXPECT_EQ(focused(), "levelBoard") << "Right walked away from the board";
    }
    const char* const leftward[] = {"classic", "seven"};
    for (const char* key : leftward) {
        keyChar(ALLEGRO_KEY_LEFT);
        EXPECT_STREQ(chosen(), key);
    }
    EXPECT_EQ(menuTexts()[0], "Seven wagons");
    EXPECT_EQ(menuTexts()[1], "1:30 on the clock");

    // Enter on the board presses nothing; Down walks on as ever.
    keyChar(ALLEGRO_KEY_ENTER);
    keyChar(ALLEGRO_KEY_SPACE);
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_STREQ(chosen(), "seven");
    keyChar(ALLEGRO_KEY_DOWN);
    EXPECT_EQ(focused(), "howToPlayF");
    keyChar(ALLEGRO_KEY_RIGHT);
    EXPECT_EQ(focused(), "aboutF") << "off the board, Right walks the buttons";
    EXPECT_STREQ(chosen(), "seven");
}

TEST_F(LevelsTest, TheArrowsChangeTheLevelUnderThePointer) {
    clickAt(nextArrow.x, nextArrow.y);
    EXPECT_STREQ(chosen(), "five");
    EXPECT_TRUE(shows(menuScreen, "levelNextN")) << "the arrow under the pointer is not lit";
    clickAt(nextArrow.x, nextArrow.y);
    EXPECT_STREQ(chosen(), "six");
    // Two steps back from six pass five and reach the classic; the third click, below, wraps round
    // to seven.
    clickAt(previousArrow.x, previousArrow.y);
    clickAt(previousArrow.x, previousArrow.y);
    EXPECT_STREQ(chosen(), "classic");
    clickAt(previousArrow.x, previousArrow.y);
    EXPECT_STREQ(chosen(), "seven");
    EXPECT_EQ(menuTexts()[0], "Seven wagons");
    // A click on the board between the arrows changes nothing.
    clickAt(186, 190);
    EXPECT_STREQ(chosen(), "seven");
    EXPECT_TRUE(onScreen(menuScreen));
}

TEST_F(LevelsTest, TheChosenLevelIsTheOneTheSettingsKeep) {
    clickAt(nextArrow.x, nextArrow.y);
    // Levels are compared by address here: the settings must point at the very entry that the
    // lookup by key returns, not at an equal copy.
    EXPECT_EQ(gui.getWindowSettings().level, &levelOf("five"));
    WindowSettings remembered;
    remembered.level = &levelOf("six");
    gui.setWindowSettings(remembered);
    EXPECT_STREQ(chosen(), "six");
    EXPECT_EQ(menuTexts()[0], "Six wagons");
    EXPECT_EQ(menuTexts()[1], "1:15 on the clock");
}

// One whole game of a level, as the player ends it.
enum class Ending { Formed, CalledRightly, CalledWrongly, OutOfTime };

// One row of the test's table: the level to choose, how the game is brought to its end, and the
// outcome the puzzle must then report.
struct LevelGame {
    const char* key;
    Ending ending;
    GameOutcome outcome;
};

class LevelGamesTest : public LevelsTest, public testing::WithParamInterface<LevelGame> {};

// The game is dealt in the level chosen, runs the level's own clock, and
// counts on the board of its level alone, which the menu shows while that
// level is chosen; the classic's figures stay as they were.
TEST_P(LevelGamesTest, AGameOfTheLevelChosenCountsOnItsOwnBoard) {
    const Level& level = levelOf(GetParam().key);
    gui.chooseLevel(level);
    // Forming the order, or wrongly calling it impossible, needs an order that can be formed; a
    // right call needs one that cannot. Running out of time works with either, so the condition
    // below then accepts any order.
    const bool wantFormable = GetParam().ending == Ending::Formed || GetParam().ending == Ending::CalledWrongly;
    ASSERT_TRUE(startGameWithOrder([&](const std::vector<int>& order) {
        return test::canBeFormed(order) == wantFormable || GetParam().ending == Ending::OutOfTime;
    }));
    EXPECT_EQ(gui.getPuzzle().getWagonCount(), level.wagons);
    EXPECT_TRUE(LevelOrders::isDealt(level, wantedOrder()));
    EXPECT_EQ(secondsLeft(), level.clockSeconds);

    passSeconds(3);
    switch (GetParam().ending) {
        case Ending::Formed:
            ASSERT_TRUE(formWantedOrder());
            break;
        case Ending::CalledRightly:
        case Ending::CalledWrongly:
            // The same key serves both calls; the order picked above decides whether the call is
            // right.
            keyChar(ALLEGRO_KEY_I);
            break;
        case Ending::OutOfTime:
            // Three seconds have already passed, so this leaves exactly one: with a clock of 75
            // seconds, 3 + 71 = 74. Stopping there shows that the game does not end early, and the
            // last second then ends it.
            passSeconds(level.clockSeconds - 4);
            ASSERT_EQ(secondsLeft(), 1);
            ASSERT_FALSE(gui.getPuzzle().isGameOver()) << "the game ran out before its level's clock";
            passSeconds(1);
            break;
    }
    frame();
    ASSERT_TRUE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(gui.getPuzzle().getOutcome(), GetParam().outcome);
    const bool right = isRightAnswer(GetParam().outcome);
    EXPECT_EQ(gui.newBests().time, GetParam().outcome == GameOutcome::Formed);

    ASSERT_EQ(gui.getRecords().games().size(), 1u);
    const GameResult& kept = gui.getRecords().games().back();
    EXPECT_EQ(kept.level, &level);
    // Time is kept in tenths: the three seconds played make 30, and a clock of 75 seconds run to
    // its end makes 750.
    EXPECT_EQ(kept.tenthsPlayed, GetParam().ending == Ending::OutOfTime ? level.clockSeconds * 10 : 30);

    // Taken before Escape leaves the finished game. The best time is followed by the moves made
    // beyond the fewest possible, so a game in the fewest moves adds +0; without a known fewest
    // nothing is added.
    const std::optional<std::int32_t> fewest = gui.getPuzzle().fewestMoves();
    const std::string extra = fewest ? " \u00b7 +" + std::to_string(gui.getPuzzle().movesMade() - *fewest) : "";
    keyUp(ALLEGRO_KEY_ESCAPE);
    ASSERT_TRUE(onScreen(menuScreen));
    const std::string best = GetParam().outcome == GameOutcome::Formed ? "3.0 s" + extra : "\u2013";
    const std::string won = right ? "1" : "0";
    EXPECT_EQ(menuTexts()[0], level.name);
    // After a single game the count won, the current run and the best run are all the same, 1 for
    // a right answer and 0 otherwise.
    EXPECT_EQ(figures(), (Figures{"1", won, best, won, won}));
    // This loop changes the chosen level, so it comes after the checks on the level played. The
    // other boards must still show no games and a dash for the best time.
    for (const Level& other : allLevels()) {
        if (&other != &level) {
            SCOPED_TRACE(other.key);
            gui.chooseLevel(other);
            EXPECT_EQ(menuTexts()[0], other.name);
            EXPECT_EQ(figures(), (Figures{"0", "0", "\u2013", "0", "0"}));
        }
    }
}

// Every level, every ending.
INSTANTIATE_TEST_SUITE_P(
    Games, LevelGamesTest,
    testing::Values(LevelGame{"classic", Ending::Formed, GameOutcome::Formed},
                    LevelGame{"classic", Ending::CalledRightly, GameOutcome::ImpossibleRight},
                    LevelGame{"classic", Ending::CalledWrongly, GameOutcome::ImpossibleWrong},
                    LevelGame{"classic", Ending::OutOfTime, GameOutcome::OutOfTime},
                    LevelGame{"five", Ending::Formed, GameOutcome::Formed},
                    LevelGame{"five", Ending::CalledRightly, GameOutcome::ImpossibleRight},
                    LevelGame{"five", Ending::CalledWrongly, GameOutcome::ImpossibleWrong},
                    LevelGame{"five", Ending::OutOfTime, GameOutcome::OutOfTime},
                    LevelGame{"six", Ending::Formed, GameOutcome::Formed},
                    LevelGame{"six", Ending::CalledRightly, GameOutcome::ImpossibleRight},
                    LevelGame{"six", Ending::CalledWrongly, GameOutcome::ImpossibleWrong},
                    LevelGame{"six", Ending::OutOfTime, GameOutcome::OutOfTime},
                    LevelGame{"seven", Ending::Formed, GameOutcome::Formed},
                    LevelGame{"seven", Ending::CalledRightly, GameOutcome::ImpossibleRight},
                    LevelGame{"seven", Ending::CalledWrongly, GameOutcome::ImpossibleWrong},
                    LevelGame{"seven", Ending::OutOfTime, GameOutcome::OutOfTime}));

}  // namespace
}  // namespace kelvo
