#include <gtest/gtest.h>

#include <chrono>

#include "puzzle/GameClock.h"

// The game clock counts play time alone: it stands in a pause and after the
// game, and what it shows follows from the time played, to the nanosecond.
namespace kelvo {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

const GameClock::Moment start{std::chrono::hours(5)};

TEST(GameClockTest, ShowsWholeSecondsLeftAndTenthsPlayedAtTheBoundaries) {
    struct Case {
        GameClock::Span played;
        int shown;
        int tenths;
    };
    const Case cases[] = {
        {GameClock::Span::zero(), 60, 0},
        {nanoseconds(1), 60, 0},
        {milliseconds(99), 60, 0},
        {milliseconds(100), 60, 1},
        {milliseconds(999), 60, 9},
        {seconds(1) - nanoseconds(1), 60, 9},
        {seconds(1), 59, 10},
        {milliseconds(16349), 44, 163},
        {seconds(59), 1, 590},
        {seconds(60) - nanoseconds(1), 1, 599},
        {seconds(60), 0, 600},
        {seconds(3600), 0, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::chrono::duration_cast<nanoseconds>(c.played).count());
        GameClock clock;
        clock.start(start);
        const GameClock::Moment now = start + c.played;
        EXPECT_EQ(clock.secondsShown(now), c.shown);
        EXPECT_EQ(clock.tenthsPlayed(now), c.tenths);
        EXPECT_EQ(clock.isUp(now), c.played >= seconds(60));
    }
}

TEST(GameClockTest, StandsStillWhileStoppedAndGoesOnFromWhereItStood) {
    GameClock clock;
    clock.start(start);
    clock.stop(start + milliseconds(950));
    EXPECT_FALSE(clock.isRunning());
    EXPECT_EQ(clock.played(start + seconds(500)), milliseconds(950));
    clock.resume(start + seconds(500));
    EXPECT_EQ(clock.played(start + seconds(500) + milliseconds(49)), milliseconds(999));
    EXPECT_EQ(clock.secondsShown(start + seconds(500) + milliseconds(49)), 60);
    EXPECT_EQ(clock.secondsShown(start + seconds(500) + milliseconds(50)), 59);

    // Stopping or resuming twice changes nothing.
    clock.resume(start + seconds(600));
    EXPECT_EQ(clock.played(start + seconds(600)), seconds(100) + milliseconds(950));
    clock.stop(start + seconds(601));
    clock.stop(start + seconds(700));
    EXPECT_EQ(clock.played(start + seconds(800)), seconds(101) + milliseconds(950));
}

// Thousands of short pauses in a row neither lose nor gain a nanosecond.
TEST(GameClockTest, ManyShortPausesAddUpExactly) {
    GameClock clock;
    GameClock::Moment now = start;
    clock.start(now);
    for (int i = 0; i < 3000; ++i) {
        now += milliseconds(3);
        clock.stop(now);
        now += milliseconds(7);
        clock.resume(now);
    }
    EXPECT_EQ(clock.played(now), milliseconds(9000));
    EXPECT_EQ(clock.secondsShown(now), 51);
}

TEST(GameClockTest, StartingAgainBeginsFromNoTimeAtAll) {
    GameClock clock;
    clock.start(start);
    clock.stop(start + seconds(42));
    clock.start(start + seconds(100));
    EXPECT_TRUE(clock.isRunning());
    EXPECT_EQ(clock.played(start + seconds(100)), GameClock::Span::zero());
    EXPECT_EQ(clock.secondsShown(start + seconds(100)), 60);
}

TEST(GameClockTest, TheNextChangeIsTheNextWholeSecondOfPlayOrTheEnd) {
    struct Case {
        GameClock::Span played;
        GameClock::Span untilNext;
    };
    const Case cases[] = {
        {GameClock::Span::zero(), seconds(1)},
        {milliseconds(1), milliseconds(999)},
        {milliseconds(59700), milliseconds(300)},
        {seconds(59), seconds(1)},
        {seconds(60), GameClock::Span::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::chrono::duration_cast<milliseconds>(c.played).count());
        GameClock clock;
        clock.start(start);
        const GameClock::Moment now = start + c.played;
        EXPECT_EQ(clock.nextChange(now) - now, c.untilNext);
    }
}

// Each level's clock runs its own length: the window shows it whole through
// the first second, the last second shows 1, and the records' tenths stop
// at its end. The figures are the level table's own, so that a level's
// clock cannot fall back to the classic's minute unseen.
TEST(GameClockTest, EachLevelsClockRunsTheLevelsOwnLength) {
    for (const Level& level : allLevels()) {
        SCOPED_TRACE(level.key);
        const seconds length(level.clockSeconds);
        GameClock clock(level);
        clock.start(start);
        EXPECT_EQ(clock.gameSeconds(), level.clockSeconds);
        EXPECT_EQ(clock.secondsShown(start), level.clockSeconds);
        EXPECT_EQ(clock.secondsShown(start + seconds(1) - nanoseconds(1)), level.clockSeconds);
        EXPECT_EQ(clock.secondsShown(start + length - nanoseconds(1)), 1);
        EXPECT_FALSE(clock.isUp(start + length - nanoseconds(1)));
        EXPECT_TRUE(clock.isUp(start + length));
        EXPECT_EQ(clock.secondsShown(start + length), 0);
        EXPECT_EQ(clock.tenthsPlayed(start + length + seconds(30)), level.clockSeconds * 10);
        EXPECT_EQ(clock.nextChange(start + length - milliseconds(300)) - (start + length - milliseconds(300)),
                  milliseconds(300));
    }
    EXPECT_EQ(GameClock().gameSeconds(), 60) << "the classic keeps its minute";
}

}  // namespace
}  // namespace kelvo
