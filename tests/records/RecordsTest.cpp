/*
 * Checks the figures that Records draws from the games added to it: played, won, the most seconds
 * left in a formed order, and the current and best runs of wins. Each test goes through a table
 * with add(), looking at the figures after a whole sequence or after each game. The order of the
 * games in the tables matters, since runs and new bests depend on what came before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "puzzle/GameOutcome.h"
#include "records/Records.h"

namespace kelvo {

// A failure shows a game as the records file would say it.
void PrintTo(const GameResult& game, std::ostream* out) {
    // The test library finds PrintTo through the namespace of its argument, so the function stands
    // in kelvo itself and not in the unnamed namespace below. The names are indexed by the
    // outcome's number and must keep that order.
    const char* const names[] = {"formed", "impossible-right", "impossible-wrong", "wrong-order", "out-of-time", "left"};
    *out << names[static_cast<int>(game.outcome)] << " " << game.secondsLeft;
}

namespace {

constexpr GameResult formed(int seconds) { return {GameOutcome::Formed, seconds}; }
constexpr GameResult impossibleRight(int seconds) { return {GameOutcome::ImpossibleRight, seconds}; }
constexpr GameResult impossibleWrong(int seconds) { return {GameOutcome::ImpossibleWrong, seconds}; }
constexpr GameResult wrongOrder(int seconds) { return {GameOutcome::WrongOrder, seconds}; }
// Takes no seconds, because the clock stands at 0 when time has run out.
constexpr GameResult outOfTime() { return {GameOutcome::OutOfTime, 0}; }
constexpr GameResult left(int seconds) { return {GameOutcome::Left, seconds}; }

Records recordsOf(const std::vector<GameResult>& games) {
    Records records;
    for (const GameResult& game : games) {
        records.add(game);
    }
    return records;
}

TEST(RecordsTest, TheFiguresFollowTheGamesAsTheyEnd) {
    struct Case {
        const char* what;
        std::vector<GameResult> games;
        int played;
        int won;
        // No value until an order has been formed; 0 is a real best time and must not be taken for
        // none.
        std::optional<int> best;
        int currentRun;
        int bestRun;
    };
    // In the case of nine games, the wins are formed 10, impossible-right 50, formed 20, 30 and
    // 40, so 5. Only the first two follow each other, so the best run is 2, and the game left at
    // the end puts the current run at 0. The best time is 40, as the 50 was not a formed order.
    const Case cases[] = {
        {"no games yet", {}, 0, 0, std::nullopt, 0, 0},
        {"one formed order", {formed(42)}, 1, 1, 42, 1, 1},
        {"a formed order with no second left is still timed", {formed(0)}, 1, 1, 0, 1, 1},
        {"a game left is played, not won", {left(25)}, 1, 0, std::nullopt, 0, 0},
        {"an impossible order called impossible is won but not timed", {impossibleRight(37)}, 1, 1, std::nullopt, 1, 1},
        {"every wrong ending breaks the run",
         {formed(10), impossibleRight(50), impossibleWrong(12), formed(20), wrongOrder(0), formed(30), outOfTime(),
          formed(40), left(25)},
         9, 5, 40, 0, 2},
        {"a run up to the latest game",
         {impossibleWrong(5), formed(3), formed(1), impossibleRight(60), formed(2)}, 5, 4, 3, 4, 4},
        {"the best run is an earlier one",
         {formed(1), formed(2), formed(3), left(0), impossibleRight(9), formed(4)}, 6, 5, 4, 2, 3},
        {"the best time stays with an earlier formed order",
         {formed(30), impossibleRight(60), formed(10)}, 3, 3, 30, 3, 3},
        {"leaving a game breaks the run", {formed(5), left(60), formed(5)}, 3, 2, 5, 1, 1},
    };
    for (const Case& sequence : cases) {
        SCOPED_TRACE(sequence.what);
        const Records records = recordsOf(sequence.games);
        EXPECT_EQ(records.games(), sequence.games);
        EXPECT_EQ(records.played(), sequence.played);
        EXPECT_EQ(records.won(), sequence.won);
        EXPECT_EQ(records.bestSecondsLeft(), sequence.best);
        EXPECT_EQ(records.currentRun(), sequence.currentRun);
        EXPECT_EQ(records.bestRun(), sequence.bestRun);
    }
}

// Only a formed order strictly faster than every formed order before it is
// a new best; the first one ever is.
TEST(RecordsTest, AddingTellsWhenAGameSetsANewBestTime) {
    struct Step {
        GameResult game;
        bool newBest;
        std::optional<int> best;
    };
    // Formed 0 is a new best the first time, when there is none to beat, and not the second, when
    // it only equals it. After formed 59, formed 58 changes nothing.
    const Step steps[] = {
        {impossibleRight(60), false, std::nullopt},
        {left(50), false, std::nullopt},
        {formed(0), true, 0},
        {formed(0), false, 0},
        {formed(1), true, 1},
        {formed(1), false, 1},
        {impossibleRight(60), false, 1},
        {impossibleWrong(60), false, 1},
        {wrongOrder(60), false, 1},
        {outOfTime(), false, 1},
        {left(60), false, 1},
        {formed(59), true, 59},
        {formed(58), false, 59},
        {formed(60), true, 60},
        {formed(60), false, 60},
    };
    Records records;
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("game " + std::to_string(++number));
        EXPECT_EQ(records.add(step.game), step.newBest);
        EXPECT_EQ(records.bestSecondsLeft(), step.best);
    }
    // Each step was one game, so the count shows that every ending counts as played, wins or not.
    EXPECT_EQ(records.played(), number);
}

// The clock shows 0 to 60 seconds; what the file cannot hold is not kept.
TEST(RecordsTest, SecondsBeyondTheClockAreKeptAsTheNearestItShows) {
    struct Step {
        GameResult game;
        GameResult kept;
        bool newBest;
    };
    // 75 is kept as 60 and sets the best. 1000 is then kept as 60 too and only equals it; if the
    // seconds were compared before being cut to the clock, it would wrongly be a new best.
    const Step steps[] = {
        {formed(75), formed(60), true},
        {formed(60), formed(60), false},
        {formed(1000), formed(60), false},
        {left(-3), left(0), false},
        {outOfTime(), outOfTime(), false},
        {impossibleWrong(61), impossibleWrong(60), false},
    };
    Records records;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.game));
        EXPECT_EQ(records.add(step.game), step.newBest);
        // The game just added is the last in the list.
        EXPECT_EQ(records.games().back(), step.kept);
    }
    EXPECT_EQ(records.bestSecondsLeft(), 60);
}

}  // namespace
}  // namespace kelvo
