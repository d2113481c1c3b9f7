/*
 * Feeds sequences of finished games into a Records object and checks the figures it derives for
 * each level: games played and won, best time, runs of wins, fewest extra moves and days in a row.
 * Small builders make the GameResult values, and in() moves one to another level before add()
 * takes it. Where a table lists steps, one Records object lives through the whole table, so a
 * row's expectation depends on the rows above it and rows can't be reordered alone. Where a table
 * lists cases, each case starts from an empty Records object.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "puzzle/GameClock.h"
#include "puzzle/GameOutcome.h"
#include "records/Records.h"

namespace kelvo {

// A failure shows a game by its ending's word in the records file and the
// tenths it took, which may lie outside the clock's minute.
void PrintTo(const GameResult& game, std::ostream* out) {
    // The outcome's integer value is the index, so the words must stand in the order in which
    // GameOutcome declares its values. A new outcome needs its word here at the same position.
    const char* const names[] = {"formed", "impossible-right", "impossible-wrong", "wrong-order", "out-of-time", "left"};
    *out << names[static_cast<int>(game.outcome)] << " in " << game.tenthsPlayed << " tenths";
}

namespace {

// The builders here name no level, and the tests read their games back under classicLevel(). Use
// in() to put such a game in another level.
GameResult formed(int tenths) { return {GameOutcome::Formed, tenths}; }
GameResult impossibleRight(int tenths) { return {GameOutcome::ImpossibleRight, tenths}; }
GameResult impossibleWrong(int tenths) { return {GameOutcome::ImpossibleWrong, tenths}; }
GameResult wrongOrder(int tenths) { return {GameOutcome::WrongOrder, tenths}; }
// The time comes from a fresh GameClock instead of a parameter, because a game that runs out has
// lasted the whole clock. The tables below expect it to be 600 tenths.
GameResult outOfTime() { return {GameOutcome::OutOfTime, GameClock().gameTenths()}; }
GameResult left(int tenths) { return {GameOutcome::Left, tenths}; }

// Replays the games in the order given; the order matters because runs depend on it.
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
        std::optional<int> best;
        int currentRun;
        int bestRun;
    };
    // The long row traces like this: formed and impossibleRight make a run of 2, impossibleWrong
    // ends it, and the next three formed orders each stand alone before another ending breaks the
    // run. That gives 5 wins in 9 games, a best run of 2, a current run of 0 after the game left,
    // and a best time of 200. The impossibleRight at 100 tenths is faster but sets no time.
    const Case cases[] = {
        {"no games yet", {}, 0, 0, std::nullopt, 0, 0},
        {"one formed order", {formed(163)}, 1, 1, 163, 1, 1},
        {"a formed order in the minute's last tenth is still timed", {formed(600)}, 1, 1, 600, 1, 1},
        {"a game left is played, not won", {left(250)}, 1, 0, std::nullopt, 0, 0},
        {"an impossible order called impossible is won but not timed", {impossibleRight(37)}, 1, 1, std::nullopt, 1, 1},
        {"every wrong ending breaks the run",
         {formed(500), impossibleRight(100), impossibleWrong(480), formed(400), wrongOrder(600), formed(300),
          outOfTime(), formed(200), left(350)},
         9, 5, 200, 0, 2},
        {"a run up to the latest game",
         {impossibleWrong(550), formed(570), formed(590), impossibleRight(0), formed(580)}, 5, 4, 570, 4, 4},
        {"the best run is an earlier one",
         {formed(590), formed(580), formed(570), left(600), impossibleRight(510), formed(560)}, 6, 5, 560, 2, 3},
        {"the best time stays with an earlier formed order",
         {formed(300), impossibleRight(0), formed(500)}, 3, 3, 300, 3, 3},
        {"leaving a game breaks the run", {formed(550), left(0), formed(550)}, 3, 2, 550, 1, 1},
    };
    for (const Case& sequence : cases) {
        SCOPED_TRACE(sequence.what);
        const Records records = recordsOf(sequence.games);
        // These times all lie within 0 to 600 tenths, so the games must come back unchanged and in
        // the order they were added.
        EXPECT_EQ(records.games(), sequence.games);
        EXPECT_EQ(records.of(classicLevel()).played(), sequence.played);
        EXPECT_EQ(records.of(classicLevel()).won(), sequence.won);
        EXPECT_EQ(records.of(classicLevel()).bestTenths(), sequence.best);
        EXPECT_EQ(records.of(classicLevel()).currentRun(), sequence.currentRun);
        EXPECT_EQ(records.of(classicLevel()).bestRun(), sequence.bestRun);
    }
}

// Only a formed order strictly faster than every formed order before it is
// a new best; the first one ever is, however slow.
TEST(RecordsTest, AddingTellsWhenAGameSetsANewBestTime) {
    struct Step {
        GameResult game;
        bool newBest;
        std::optional<int> best;
    };
    // Ties are tested at 600, 599 and 0, since an equal time must not count as a new best. The 0
    // rows also show that a best of zero tenths is a real time and differs from having none: the
    // second formed(0) is not a new best.
    const Step steps[] = {
        {impossibleRight(0), false, std::nullopt},
        {left(10), false, std::nullopt},
        {formed(600), true, 600},
        {formed(600), false, 600},
        {formed(599), true, 599},
        {formed(599), false, 599},
        {impossibleRight(0), false, 599},
        {impossibleWrong(0), false, 599},
        {wrongOrder(0), false, 599},
        {outOfTime(), false, 599},
        {left(0), false, 599},
        {formed(163), true, 163},
        {formed(164), false, 163},
        {formed(162), true, 162},
        {formed(0), true, 0},
        {formed(0), false, 0},
    };
    Records records;
    int number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("game " + std::to_string(++number));
        EXPECT_EQ(records.add(step.game).time, step.newBest);
        EXPECT_EQ(records.of(classicLevel()).bestTenths(), step.best);
    }
    // Every step counts as played, whether or not it set a best time, so the step counter doubles
    // as the expected total.
    EXPECT_EQ(records.of(classicLevel()).played(), number);
}

// A game lasts no less than nothing and no more than the clock's minute;
// what the file cannot hold is not kept.
TEST(RecordsTest, TimesBeyondTheMinuteAreKeptAsTheNearestItHolds) {
    struct Step {
        GameResult game;
        GameResult kept;
        bool newBest;
    };
    // The time is brought into range before it is compared with the best. So 601 becomes 600 and
    // only ties with the first row, -5 becomes 0 and beats it, and -1000 also becomes 0 and ties,
    // although the raw number would have been lower. The int limits check that the extremes end at
    // the same bounds.
    const Step steps[] = {
        {formed(6000), formed(600), true},
        {formed(601), formed(600), false},
        {formed(-5), formed(0), true},
        {formed(0), formed(0), false},
        {formed(-1000), formed(0), false},
        {left(750), left(600), false},
        {outOfTime(), outOfTime(), false},
        {impossibleWrong(601), impossibleWrong(600), false},
        {impossibleRight(std::numeric_limits<int>::min()), impossibleRight(0), false},
        {wrongOrder(std::numeric_limits<int>::max()), wrongOrder(600), false},
    };
    Records records;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.game));
        EXPECT_EQ(records.add(step.game).time, step.newBest);
        // The kept game is compared whole, so bringing the time into range must leave the outcome
        // and the level as they were.
        EXPECT_EQ(records.games().back(), step.kept);
    }
    EXPECT_EQ(records.of(classicLevel()).bestTenths(), 0);
}

// An unknown key is reported with EXPECT_NE, since the ASSERT macros can't be used in a function
// that returns a value. The classic level then stands in so that the caller still gets a valid
// reference.
const Level& levelOf(const char* key) {
    const Level* level = levelByKey(key);
    EXPECT_NE(level, nullptr) << key;
    return level ? *level : classicLevel();
}

// Works on its own copy of the game and stores the address of the level, so the level must outlive
// the result.
GameResult in(const char* key, GameResult game) {
    game.level = &levelOf(key);
    return game;
}

// Each level keeps figures of its own: a game counts, wins, breaks a run
// and sets a best time in its level alone, and a level not yet played
// shows nothing at all.
TEST(RecordsTest, EachLevelsGamesMakeThatLevelsFiguresAlone) {
    struct Step {
        GameResult game;
        bool newBest;
    };
    // Games of three levels are mixed on purpose. In "six", 700 and 740 make a run of 2,
    // impossibleWrong breaks it and impossibleRight starts a new run of 1: 4 played, 3 won, best
    // run 2. The classic games between them neither break nor lengthen that run, and 850 in
    // "seven" is a new best although other levels already have faster times.
    const Step steps[] = {
        {formed(300), true},
        {in("six", formed(700)), true},
        {in("six", formed(740)), false},
        {formed(400), false},
        {in("seven", formed(850)), true},
        {in("six", impossibleWrong(20)), false},
        {in("seven", formed(800)), true},
        {in("six", impossibleRight(30)), false},
        {formed(250), true},
    };
    Records records;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.game) + " in " + step.game.level->key);
        EXPECT_EQ(records.add(step.game).time, step.newBest);
    }
    struct Expected {
        const char* key;
        int played;
        int won;
        std::optional<int> best;
        int currentRun;
        int bestRun;
    };
    const Expected expected[] = {
        {"classic", 3, 3, 250, 3, 3},
        {"five", 0, 0, std::nullopt, 0, 0},
        {"six", 4, 3, 700, 1, 2},
        {"seven", 2, 2, 800, 2, 2},
    };
    for (const Expected& level : expected) {
        SCOPED_TRACE(level.key);
        // "five" gets no games in this test, so of() must also answer for an unplayed level, with
        // zeros and no best time.
        const Figures& figures = records.of(levelOf(level.key));
        EXPECT_EQ(figures.played(), level.played);
        EXPECT_EQ(figures.won(), level.won);
        EXPECT_EQ(figures.bestTenths(), level.best);
        EXPECT_EQ(figures.currentRun(), level.currentRun);
        EXPECT_EQ(figures.bestRun(), level.bestRun);
    }
    // games() is one list across the levels, unlike the figures, which are split by level.
    EXPECT_EQ(records.games().size(), std::size(steps));
}

// A game's time is brought into its own level's clock, not the classic's minute.
TEST(RecordsTest, TimesAreKeptWithinTheirLevelsClock) {
    struct Step {
        GameResult game;
        int kept;
    };
    // The rows show upper bounds of 750 tenths for "six", 900 for "seven" and 600 for "five". A
    // classic bound would cut 749 to 600. The outOfTime() game keeps its 600 in "six", because
    // that already lies within the longer clock.
    const Step steps[] = {
        {in("six", formed(749)), 749},
        {in("six", outOfTime()), 600},
        {in("six", left(751)), 750},
        {in("seven", formed(900)), 900},
        {in("seven", formed(5000)), 900},
        {in("five", formed(601)), 600},
    };
    Records records;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.game) + " in " + step.game.level->key);
        records.add(step.game);
        EXPECT_EQ(records.games().back().tenthsPlayed, step.kept);
        EXPECT_EQ(records.games().back().level, step.game.level);
    }
}

// The time is fixed at 300 tenths, so games built here differ only in their moves.
GameResult formedIn(std::int32_t moves, std::int32_t fewest) {
    return {GameOutcome::Formed, 300, &classicLevel(), moves, fewest};
}

// The fewest moves beyond the fewest: only formed orders whose moves are
// known count, each against its own fewest, and only a strictly smaller
// figure is a new best.
TEST(RecordsTest, TheFewestExtraMovesFollowTheFormedOrdersWithMoves) {
    struct Step {
        GameResult game;
        bool newBest;
        std::optional<std::int32_t> fewestExtra;
    };
    // The figure is moves minus the game's own fewest: 30 - 19 = 11, then 25 - 19 = 6. The row 30
    // - 24 = 6 is a tie and no new best, while 44 - 39 = 5 is one, although 44 moves is the
    // highest count in the table. Games from formed() and left() carry no fewest moves and leave
    // the figure alone.
    const Step steps[] = {
        {formed(200), false, std::nullopt},
        {formedIn(30, 19), true, 11},
        {formedIn(25, 19), true, 6},
        {formedIn(30, 24), false, 6},
        {left(100), false, 6},
        {formedIn(44, 39), true, 5},
        {formed(100), false, 5},
        {formedIn(19, 19), true, 0},
        {formedIn(19, 19), false, 0},
    };
    Records records;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::PrintToString(step.game));
        EXPECT_EQ(records.add(step.game).extraMoves, step.newBest);
        EXPECT_EQ(records.of(classicLevel()).fewestExtraMoves(), step.fewestExtra);
    }
    EXPECT_EQ(records.of(*levelByKey("six")).fewestExtraMoves(), std::nullopt) << "another level's games";
}

// Days in a row whose order was played, up to today or yesterday.
TEST(RecordsTest, TheDaysInARowRunUpToTodayOrYesterday) {
    struct Case {
        const char* what;
        std::vector<CalendarDay> played;
        CalendarDay today;
        int streak;
        bool done;
    };
    // A streak may end yesterday, so {2027, 1, 3} seen from 4 January gives 1 while that day's
    // order is still not done. The leap-day row crosses 28 and 29 February to 1 March and is asked
    // about on 2 March, which gives 3, also not done. A day after today neither counts nor marks
    // today as played.
    const Case cases[] = {
        {"none yet", {}, {2027, 1, 4}, 0, false},
        {"today alone", {{2027, 1, 4}}, {2027, 1, 4}, 1, true},
        {"yesterday, today not yet played", {{2027, 1, 3}}, {2027, 1, 4}, 1, false},
        {"the day before yesterday is a gap", {{2027, 1, 2}}, {2027, 1, 4}, 0, false},
        {"three days", {{2027, 1, 2}, {2027, 1, 3}, {2027, 1, 4}}, {2027, 1, 4}, 3, true},
        {"a gap breaks the run", {{2027, 1, 1}, {2027, 1, 3}, {2027, 1, 4}}, {2027, 1, 4}, 2, true},
        {"over the turn of the year", {{2026, 12, 30}, {2026, 12, 31}, {2027, 1, 1}}, {2027, 1, 1}, 3, true},
        {"over a leap day", {{2028, 2, 28}, {2028, 2, 29}, {2028, 3, 1}}, {2028, 3, 2}, 3, false},
        {"the same day twice counts once", {{2027, 1, 4}, {2027, 1, 4}}, {2027, 1, 4}, 1, true},
        {"in any order", {{2027, 1, 4}, {2027, 1, 2}, {2027, 1, 3}}, {2027, 1, 4}, 3, true},
        {"a later day than today is not today", {{2027, 1, 5}}, {2027, 1, 4}, 0, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        Records records;
        for (const CalendarDay& day : each.played) {
            // The games are left ones, so the streak must depend on the day having been played and
            // not on a win.
            records.add({GameOutcome::Left, 10, &classicLevel(), 0, std::nullopt, day});
        }
        // This game carries no day. It must add nothing to the streak, even in the row with no
        // days at all.
        records.add(formed(100));
        EXPECT_EQ(records.of(classicLevel()).dayStreak(each.today), each.streak);
        EXPECT_EQ(records.of(classicLevel()).playedDay(each.today), each.done);
        EXPECT_EQ(records.of(*levelByKey("six")).dayStreak(each.today), 0) << "another level's days";
    }
}

}  // namespace
}  // namespace kelvo
