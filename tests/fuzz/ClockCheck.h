#pragma once

#include <cstddef>

#include "app/GameSession.h"
#include "fuzz/Violation.h"
#include "puzzle/GameClock.h"

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

class ManualClock;

// The game clock tells the truth. The check keeps its own count of play
// time: every span of time the runner lets pass while the game is played,
// as it stood when the span began, and none in a pause, a start sequence or
// at a verdict. The count starts from nothing as a game's clock starts.
//
//   clock-time       once a game's clock has run (played, paused or at its
//                    verdict), the game's play time is the check's, to the
//                    clock's own unit;
//   clock-shown      the time played and the time shown make the game's
//                    clock, that of the level the game is dealt in: the
//                    window shows its seconds less the whole seconds
//                    played, 0 once they are played; at the verdict it
//                    stands where it stood as the game ended;
//   clock-minute     no game outlives its clock: after any event a game
//                    played for its level's time is over, and none runs
//                    out of time before that time is played;
//   clock-alarm      the play timer is set while the clock runs, for a
//                    moment still to come and no later than the shown
//                    second next changes, and never outside play;
//   clock-unstarted  no verdict before the clock ran: the puzzle is not
//                    over while a start sequence runs, and no game is
//                    played, paused, judged or recorded whose clock the
//                    check did not see start;
//   clock-record     a game whose clock ran is recorded once, as its clock
//                    stops for good, with its play time in whole tenths.
class ClockCheck {
public:
    ClockCheck(const KelvoGUI& gui, const ManualClock& clock);

    // The runner is about to let this much time pass, in one piece with no
    // event in it.
    void timePasses(GameClock::Span span);
    // After every event and every frame.
    void check(Violations& found);

private:
    using Phase = GameSession::Phase;

    void followGame(Phase now);
    void checkPlayTime(Phase now, Violations& found) const;
    void checkShown(Phase now, Violations& found) const;
    void checkMinute(Phase now, Violations& found) const;
    void checkAlarm(Phase now, Violations& found) const;
    void checkStart(Phase now, Violations& found) const;
    void checkRecords(Phase now, Violations& found);

    const KelvoGUI& gui;
    const ManualClock& clock;
    // The game's phase as the last check found it.
    Phase phase = Phase::NoGame;
    // The game now under way, or the last one, had its clock started.
    bool clockStarted = false;
    // It is the first game of its day in its level: left as it starts, it
    // is recorded all the same, since its order was seen.
    bool firstOfItsDay = false;
    GameClock::Span played = GameClock::Span::zero();
    // The records' games as the last check found them.
    std::size_t gamesRecorded = 0;
};

}  // namespace kelvo::test
