/*
 * Plays whole games through the fixture and compares the results the GUI's records hold
 * afterwards. A game starts with an order picked for whether it can be formed, a set amount of
 * play time passes, and one action then ends it, so the expected result is known beforehand. Times
 * in the results are tenths of a second. The second fixture ties the GUI to a records file in a
 * temporary folder and adds games to that file through a separate RecordsFile object, as another
 * running copy would.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "records/RecordsFile.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/StackOrder.h"

// Every game that ends is kept once in the records, with how it ended and
// the play time it took; a formed order faster than ever shows the badge.
namespace kelvo {
namespace {

using test::canBeFormed;

class GameRecordsTest : public test::GameFixture {
protected:
    // Starts a game whose wanted order can (or cannot) be formed.
    void startGameWhoseOrder(bool formable) {
        // The predicate accepts an order whose answer from canBeFormed equals the wish, so passing
        // false asks for an order that cannot be formed.
        ASSERT_TRUE(startGameWithOrder(
            [formable](const std::vector<int>& order) { return canBeFormed(order) == formable; }));
    }

    void formTheOrder() {
        ASSERT_TRUE(formWantedOrder());
        ASSERT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::Formed);
    }

    std::vector<GameResult> kept() { return gui.getRecords().games(); }
};

TEST_F(GameRecordsTest, EachEndingIsKeptOnceWithThePlayTimeItTook) {
    struct Ending {
        const char* name;
        bool formable;
        std::function<void()> end;
        GameResult result;
    };
    // The times follow from the play time below: 7340 ms is kept as 73 whole tenths. Running out
    // of time passes 60 more seconds and is expected at the full 600, not 673.
    const Ending endings[] = {
        {"formed", true, [this] { formTheOrder(); }, {GameOutcome::Formed, 73}},
        {"impossible, rightly", false, [this] { keyChar(ALLEGRO_KEY_I); }, {GameOutcome::ImpossibleRight, 73}},
        {"impossible, wrongly", true, [this] { keyChar(ALLEGRO_KEY_I); }, {GameOutcome::ImpossibleWrong, 73}},
        {"out of time", true, [this] { passSeconds(60); }, {GameOutcome::OutOfTime, 600}},
        {"left with Escape", true, [this] { keyUp(ALLEGRO_KEY_ESCAPE); }, {GameOutcome::Left, 73}},
        {"left with the back button", true, [this] { clickAt(40, 30); }, {GameOutcome::Left, 73}},
        {"left by closing the window", true, [this] { closeWindow(); }, {GameOutcome::Left, 73}},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // Each ending starts from empty records, which is why the check at the end can expect a
        // list of exactly one game.
        gui.setRecords(Records(), std::nullopt);
        startGameWhoseOrder(ending.formable);
        passTime(std::chrono::milliseconds(7340));
        ending.end();
        frame(3);
        // A formed order keeps the moves the puzzle counted and the fewest it found.
        GameResult expected = ending.result;
        // Only a formed order has its moves filled in; for the other endings the comparison
        // expects both fields as GameResult leaves them.
        if (expected.outcome == GameOutcome::Formed) {
            expected.moves = gui.getPuzzle().movesMade();
            expected.fewest = gui.getPuzzle().fewestMoves();
            ASSERT_TRUE(expected.fewest);
        }
        // The records are read only after the return to the menu, so an ending kept a second time
        // on leaving the play screen would show as an extra entry.
        gui.showScreen(menuScreen);
        frame(3);
        EXPECT_EQ(kept(), std::vector<GameResult>{expected});
    }
}

TEST_F(GameRecordsTest, AGameLeftBeforeItsClockRanIsNotKept) {
    gui.showScreen(playScreen);
    // Five ticks stop inside the start sequence, so Escape comes before any play time has passed.
    animTick(5);
    keyUp(ALLEGRO_KEY_ESCAPE);
    frame(2);
    EXPECT_TRUE(kept().empty());
}

// Every game forms its order in the same moves beyond the fewest: the first
// sets both records, the later ones at most a time.
TEST_F(GameRecordsTest, AFormedOrderFasterThanEverShowsTheBadgeWithTheVerdict) {
    // Times count in whole tenths, cut and not rounded: 5050 ms gives 50 and sets a record, 5090
    // ms also gives 50 and only ties, so no badge shows, and 4990 ms gives 49 and beats it.
    const int millisecondsTaken[] = {10000, 20000, 5050, 5090, 4990};
    const char* const badge[] = {"bestBothBadge", nullptr, "bestTimeBadge", nullptr, "bestTimeBadge"};
    const char* const badges[] = {"bestTimeBadge", "bestMovesBadge", "bestBothBadge"};
    for (int game = 0; game < 5; ++game) {
        SCOPED_TRACE("game " + std::to_string(game + 1));
        startGameWhoseOrder(true);
        passTime(std::chrono::milliseconds(millisecondsTaken[game]));
        formTheOrder();
        frame(2);
        EXPECT_TRUE(shows(playScreen, "correctAnswer"));
        for (const char* each : badges) {
            // The null test comes first because a std::string must not be built from a null
            // pointer; a null entry expects all three badges hidden.
            EXPECT_EQ(shows(playScreen, each), badge[game] && std::string(badge[game]) == each) << each;
        }
        gui.showScreen(menuScreen);
        for (const char* each : badges) {
            EXPECT_FALSE(drawing(each)->isVisible()) << each << " stays for the next game";
        }
    }
    EXPECT_EQ(gui.getRecords().of(classicLevel()).bestTenths(), 49);
    EXPECT_EQ(gui.getRecords().of(classicLevel()).currentRun(), 5);
}

// A second copy of the game, running beside this one, adds its games to the
// same records file.
class TwoCopiesTest : public GameRecordsTest {
protected:
    void SetUp() override {
        GameRecordsTest::SetUp();
        // mkdtemp replaces the six X characters in place, so it needs a writable string, which
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "movra-copies-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // path() is built from folder, so the folder must be set before this line.
        gui.setRecords(Records(), RecordsFile(path()));
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GameRecordsTest::TearDown();
    }
    std::string path() const { return (folder / "records").string(); }

    void otherCopyFinishes(const GameResult& game) {
        std::ostringstream complaints;
        // This writes past the GUI, whose records in memory stay as they were until it reads the
        // file again.
        ASSERT_TRUE(RecordsFile(path()).add(game, complaints)) << complaints.str();
    }

    std::filesystem::path folder;
};

TEST_F(TwoCopiesTest, TheOtherCopysGamesShowOnTheBoardAtTheNextReturnToTheMenu) {
    startGameWhoseOrder(false);
    passTime(std::chrono::milliseconds(2500));
    keyChar(ALLEGRO_KEY_I);
    frame(2);
    gui.showScreen(menuScreen);
    otherCopyFinishes({GameOutcome::Formed, 163});
    otherCopyFinishes({GameOutcome::Left, 40});
    EXPECT_EQ(gui.getRecords().of(classicLevel()).played(), 1) << "nothing has looked at the file yet";
    // No game is added between the two rounds, so the second one also shows that reading the file
    // again duplicates nothing.
    for (const int page : {aboutScreen, howToPlayScreen}) {
        SCOPED_TRACE(page);
        gui.showScreen(page);
        frame(2);
        gui.showScreen(menuScreen);
        frame(2);
        EXPECT_EQ(gui.getRecords().games(), (std::vector<GameResult>{
                                           {GameOutcome::ImpossibleRight, 25},
                                           {GameOutcome::Formed, 163},
                                           {GameOutcome::Left, 40},
                                       }));
        EXPECT_EQ(gui.getRecords().of(classicLevel()).bestTenths(), 163);
    }
}

// The badge says no copy has formed an order faster.
TEST_F(TwoCopiesTest, ANewBestTimeIsMeasuredAgainstTheOtherCopysGamesToo) {
    startGameWhoseOrder(true);
    // The other game arrives after this one has started, so a best time remembered from the start
    // would miss it. Its 30 tenths beat the 50 that 5000 ms gives.
    otherCopyFinishes({GameOutcome::Formed, 30});
    passTime(std::chrono::milliseconds(5000));
    formTheOrder();
    frame(2);
    EXPECT_FALSE(shows(playScreen, "bestTimeBadge"));
    EXPECT_EQ(gui.getRecords().of(classicLevel()).bestTenths(), 30);
    gui.showScreen(menuScreen);
    EXPECT_EQ(gui.getRecords().of(classicLevel()).played(), 2);

    std::ostringstream complaints;
    const std::optional<Records> file = RecordsFile(path()).read(complaints);
    ASSERT_TRUE(file.has_value());
    // The lists are compared as vectors, so the order of the games must match as well as their
    // contents.
    EXPECT_EQ(file->games(), gui.getRecords().games()) << "the board is the file";
}

}  // namespace
}  // namespace kelvo
