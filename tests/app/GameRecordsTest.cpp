/*
 * Plays whole games through the fixture and checks what the records keep of them and when the
 * badge shows. A small stack simulation chooses wanted orders that can or cannot be formed, so
 * that every ending gets a fitting puzzle. The games of one test share gui.records: the first test
 * replaces it before each ending, while the badge test needs it to carry over from game to game.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screens/ScreenId.h"
#include "support/GameFixture.h"

// Every game that ends is kept once in the records, with how it ended and
// the seconds left; a formed order faster than ever shows the badge.
namespace kelvo {
namespace {

// Whether the wanted order can be formed when wagons come in as 1, 2, 3, …
// and the siding is a stack.
bool canBeFormed(const std::vector<int>& wanted) {
    std::vector<int> siding;
    int next = 1;
    for (int number : wanted) {
        // Wagons come in until the wanted one is on top. For {2, 1, 3}, 1 and 2 go in, both come
        // out, then 3 passes through: true. For {3, 1, 2}, all three go in and 3 comes out, but 2
        // then lies on 1 and nothing is left to come: false.
        while ((siding.empty() || siding.back() != number) && next <= static_cast<int>(wanted.size())) {
            siding.push_back(next++);
        }
        if (siding.empty() || siding.back() != number) {
            return false;
        }
        siding.pop_back();
    }
    return true;
}

class GameRecordsTest : public test::GameFixture {
protected:
    // Starts a game whose wanted order can (or cannot) be formed.
    void startGameWhoseOrder(bool formable) {
        ASSERT_TRUE(startGameWithOrder(
            [formable](const std::vector<int>& order) { return canBeFormed(order) == formable; }));
    }

    void formTheOrder() {
        ASSERT_TRUE(formWantedOrder());
        ASSERT_EQ(gui.puzzle.getOutcome(), GameOutcome::Formed);
    }

    std::vector<GameResult> kept() { return gui.records.games(); }
};

TEST_F(GameRecordsTest, EachEndingIsKeptOnceWithTheSecondsLeft) {
    struct Ending {
        const char* name;
        bool formable;
        std::function<void()> end;
        GameResult result;
    };
    const Ending endings[] = {
        {"formed", true, [this] { formTheOrder(); }, {GameOutcome::Formed, 53}},
        {"impossible, rightly", false, [this] { keyChar(ALLEGRO_KEY_I); }, {GameOutcome::ImpossibleRight, 53}},
        {"impossible, wrongly", true, [this] { keyChar(ALLEGRO_KEY_I); }, {GameOutcome::ImpossibleWrong, 53}},
        {"out of time", true, [this] { playTick(60); }, {GameOutcome::OutOfTime, 0}},
        {"left with Escape", true, [this] { keyUp(ALLEGRO_KEY_ESCAPE); }, {GameOutcome::Left, 53}},
        {"left with the back button", true, [this] { clickAt(40, 30); }, {GameOutcome::Left, 53}},
        {"left by closing the window", true, [this] { closeWindow(); }, {GameOutcome::Left, 53}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Fresh records, so that the comparison below sees this ending alone.
        gui.records = Records();
        startGameWhoseOrder(ending.formable);
        // Seven of the 60 seconds pass, hence the 53 in the table; the out-of-time row then ticks
        // on past zero and must keep 0.
        playTick(7);
        ending.end();
        frame(3);
        // For games already left, this is a second way out of the same game and must not add a
        // second result.
        gui.showScreen(menuScreen);
        frame(3);
        EXPECT_EQ(kept(), std::vector<GameResult>{ending.result});
    }
}

TEST_F(GameRecordsTest, AGameLeftBeforeItsClockRanIsNotKept) {
    gui.showScreen(playScreen);
    animTick(5);
    keyUp(ALLEGRO_KEY_ESCAPE);
    frame(2);
    EXPECT_TRUE(kept().empty());
}

TEST_F(GameRecordsTest, AFormedOrderFasterThanEverShowsTheBadgeWithTheVerdict) {
    // The seconds left are 50, 40, 55 and 55: the first game sets the best, the second is slower,
    // the third beats it, and the fourth only equals it, which earns no badge.
    const int secondsTaken[] = {10, 20, 5, 5};
    const bool badge[] = {true, false, true, false};
    for (int game = 0; game < 4; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        startGameWhoseOrder(true);
        playTick(secondsTaken[game]);
        formTheOrder();
        frame(2);
        EXPECT_TRUE(shows(playScreen, "correctAnswer"));
        EXPECT_EQ(shows(playScreen, "bestTimeBadge"), badge[game]);
        gui.showScreen(menuScreen);
        EXPECT_FALSE(drawing("bestTimeBadge")->isVisible()) << "the badge stays for the next game";
    }
    EXPECT_EQ(gui.records.bestSecondsLeft(), 55);
    EXPECT_EQ(gui.records.currentRun(), 4);
}

}  // namespace
}  // namespace kelvo
