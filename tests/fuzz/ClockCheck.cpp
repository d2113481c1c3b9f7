/*
 * Keeps a second count of play time beside the game's own and reports every point where the two
 * disagree. Time enters through timePasses, which must be called before the span passes, and check
 * then compares the session, the puzzle, the window, the play timer and the records with that
 * count. Each check works on the step from the phase the last check stored to the phase found now,
 * so a phase passed through between two checks goes unseen.
 */
#include "fuzz/ClockCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/KelvoGUI.h"
#include "puzzle/CalendarDay.h"
#include "support/ManualClock.h"

namespace kelvo::test {

namespace {

using Phase = GameSession::Phase;

constexpr GameClock::Span oneSecond = std::chrono::seconds(1);
constexpr GameClock::Span oneTenth = std::chrono::milliseconds(100);

bool inStartSequence(Phase phase) {
    return phase == Phase::Starting || phase == Phase::Flash || phase == Phase::LastLook;
}

// Played or paused: the game's clock runs, or stands only for the pause.
bool underWay(Phase phase) { return phase == Phase::Playing || phase == Phase::Paused; }

bool clockHasRun(Phase phase) { return underWay(phase) || phase == Phase::Verdict; }

std::string phaseName(Phase phase) {
    switch (phase) {
        case Phase::NoGame:
            return "no game";
        case Phase::Starting:
            return "starting";
        case Phase::Flash:
            return "the flash of the start";
        case Phase::LastLook:
            return "the last look of the start";
        case Phase::Playing:
            return "playing";
        case Phase::Paused:
            return "paused";
        case Phase::Verdict:
            return "at the verdict";
    }
    // Reached only by a value outside the cases above, so that a message can still name it.
    return "phase " + std::to_string(static_cast<int>(phase));
}

// A span in seconds, to the nanosecond, so that no difference hides in rounding.
std::string seconds(GameClock::Span span) {
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(span).count();
    const long long size = std::llabs(nanoseconds);
    char text[48];
    // The sign is printed apart because the whole part of a span shorter than a second is 0 and
    // would lose it: -500000000 nanoseconds gives "-0.500000000 s".
    std::snprintf(text, sizeof text, "%s%lld.%09lld s", nanoseconds < 0 ? "-" : "", size / 1000000000,
                  size % 1000000000);
    return text;
}

// What the window shows after that much play of a game on that clock.
std::int32_t secondsShownAfter(const GameClock& game, GameClock::Span played) {
    // Dividing two spans gives a whole number, rounded down: with 60 game seconds, 12.7 s of play
    // shows 48. The cap at the game's length keeps the result from falling further once the time
    // is used up.
    return game.gameSeconds() - static_cast<std::int32_t>(std::min(played, game.gameLength()) / oneSecond);
}

}  // namespace

// Starts from the number of games already in the records, so that these do not count as newly
// recorded at the first check.
ClockCheck::ClockCheck(const KelvoGUI& gui, const ManualClock& clock)
    : gui(gui), clock(clock), gamesRecorded(gui.getRecords().games().size()) {}

void ClockCheck::timePasses(GameClock::Span span) {
    // Asks the session itself, since the stored phase dates from the last check.
    if (gui.getSession().phase() == Phase::Playing) {
        played += span;
    }
}

void ClockCheck::check(Violations& found) {
    const Phase now = gui.getSession().phase();
    // Must come before the checks, which rely on the count and flags it updates. It and
    // checkRecords compare the stored phase with the new one, so that phase is replaced only at
    // the very end.
    followGame(now);
    checkStart(now, found);
    checkPlayTime(now, found);
    checkMinute(now, found);
    checkShown(now, found);
    checkAlarm(now, found);
    checkRecords(now, found);
    phase = now;
}

// A game begins with its start sequence, and its clock starts as the
// sequence ends in play, or in a pause for a window without the focus.
void ClockCheck::followGame(Phase now) {
    if (inStartSequence(now) && !inStartSequence(phase)) {
        clockStarted = false;
        const std::optional<CalendarDay>& day = gui.getSession().dayOfGame();
        // Settled as the game enters its start sequence, before a record of this same game could
        // make its day look played.
        firstOfItsDay = day && !gui.getRecords().of(gui.getGameLevel()).playedDay(*day);
    }
    // A game that jumps from its start sequence straight to the verdict does not pass here, so
    // checkStart reports it.
    if (inStartSequence(phase) && underWay(now)) {
        clockStarted = true;
        played = GameClock::Span::zero();
    }
}

void ClockCheck::checkStart(Phase now, Violations& found) const {
    if (inStartSequence(now) && gui.getPuzzle().isGameOver()) {
        found.push_back({"clock-unstarted", "the game is over at start step " + std::to_string(gui.getStartStep()) +
                                                ", before its clock ran"});
    }
    if (clockHasRun(now) && !clockStarted) {
        found.push_back({"clock-unstarted", "the game is " + phaseName(now) + ", but its clock was not seen to start"});
    }
}

void ClockCheck::checkPlayTime(Phase now, Violations& found) const {
    const GameClock::Span counted = gui.getSession().played();
    // Compared without tolerance. Outside these phases the count still holds the previous game's
    // time, as it is reset only when a clock starts.
    if (clockHasRun(now) && counted != played) {
        found.push_back({"clock-time", "the game, " + phaseName(now) + ", counts " + seconds(counted) +
                                           " of play, but " + seconds(played) + " passed while it was played"});
    }
}

void ClockCheck::checkMinute(Phase now, Violations& found) const {
    if (!clockHasRun(now)) {
        return;
    }
    // A replay after the verdict moves the wagons again, but is no game.
    const bool over = now == Phase::Verdict && (gui.getPuzzle().isGameOver() || gui.getPuzzle().isReplay());
    const GameClock::Span gameLength = GameClock(gui.getGameLevel()).gameLength();
    // Reaching the length exactly already counts: a 60 s game must be over at 60 s of play, not
    // just after it.
    if (played >= gameLength && !over) {
        const char* const puzzle = gui.getPuzzle().isGameOver() ? ", its puzzle over" : ", its puzzle not over";
        found.push_back(
            {"clock-minute", "after " + seconds(played) + " of play the game is " + phaseName(now) + puzzle});
    }
    if (over && gui.getPuzzle().getOutcome() == GameOutcome::OutOfTime && played < gameLength) {
        found.push_back({"clock-minute", "the game ran out of time after only " + seconds(played) + " of play"});
    }
}

// At the verdict the play time stands, so the clock shown stands with it.
void ClockCheck::checkShown(Phase now, Violations& found) const {
    const std::int32_t expected = secondsShownAfter(GameClock(gui.getGameLevel()), played);
    if (clockHasRun(now) && gui.secondsShown() != expected) {
        found.push_back({"clock-shown", "the clock shows " + std::to_string(gui.secondsShown()) + " after " +
                                            seconds(played) + " of play, " + phaseName(now) + ", instead of " +
                                            std::to_string(expected)});
    }
}

// A play timer set late leaves the window showing a second that is over;
// one set outside play wakes the loop for nothing.
void ClockCheck::checkAlarm(Phase now, Violations& found) const {
    const std::optional<GameClock::Moment>& alarm = clock.alarm;
    if (now != Phase::Playing) {
        if (alarm) {
            found.push_back({"clock-alarm", "the play timer is set for " + seconds(*alarm - clock.moment) +
                                                " from now, with the game " + phaseName(now)});
        }
        return;
    }
    if (!alarm) {
        found.push_back({"clock-alarm", "the clock runs after " + seconds(played) + " of play with no play timer set"});
        return;
    }
    const GameClock::Span untilAlarm = *alarm - clock.moment;
    const GameClock::Span gameLength = GameClock(gui.getGameLevel()).gameLength();
    // The time left to the next whole second: after 12.3 s it is 13 - 12.3 = 0.7 s, and after
    // exactly 12 s a full second. Once the game's length is played it is zero or less, so whatever
    // the timer is set for gets reported.
    const GameClock::Span untilChange = std::min((played / oneSecond + 1) * oneSecond, gameLength) - played;
    if (untilAlarm <= GameClock::Span::zero() || untilAlarm > untilChange) {
        found.push_back({"clock-alarm", "after " + seconds(played) + " of play the play timer is set for " +
                                            seconds(untilAlarm) + " from now, but the shown second changes in " +
                                            seconds(untilChange)});
    }
}

// The game's clock stops for good at its verdict, or as the player leaves
// a game under way; that is when the game is recorded, and only then.
void ClockCheck::checkRecords(Phase now, Violations& found) {
    const std::vector<GameResult>& games = gui.getRecords().games();
    const bool leftAsItStarts = inStartSequence(phase) && now == Phase::NoGame;
    // Going between playing and paused ends nothing, and neither does leaving the verdict, where
    // the game was already recorded.
    const bool ended = (underWay(phase) && !underWay(now)) || (leftAsItStarts && firstOfItsDay);
    const std::size_t expected = ended ? 1 : 0;
    if (games.size() != gamesRecorded + expected) {
        found.push_back({"clock-record", std::to_string(static_cast<long long>(games.size()) -
                                                        static_cast<long long>(gamesRecorded)) +
                                             " games were recorded as the game went from " + phaseName(phase) +
                                             " to " + phaseName(now) + ", instead of " + std::to_string(expected)});
    }
    for (std::size_t i = std::min(gamesRecorded, games.size()); i < games.size(); ++i) {
        if (!clockStarted && !leftAsItStarts) {
            found.push_back({"clock-unstarted", "a game was recorded whose clock was not seen to start"});
        }
        // A game left in its start sequence must have 0 tenths, because the count still belongs to
        // the game before it. Otherwise part tenths are dropped: 12.37 s gives 123.
        const auto tenths = leftAsItStarts ? 0 : static_cast<int>(played / oneTenth);
        if (games[i].tenthsPlayed != tenths) {
            found.push_back({"clock-record", "a game was recorded with " + std::to_string(games[i].tenthsPlayed) +
                                                 " tenths of play after " + seconds(played) + ", which is " +
                                                 std::to_string(tenths) + " whole tenths"});
        }
    }
    // Taken over even after a mismatch, so that one missing or extra record is reported once and
    // not at every later check.
    gamesRecorded = games.size();
}

}  // namespace kelvo::test
