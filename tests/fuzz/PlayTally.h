#pragma once

#include <string>

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

// Counts what a script made the game do, so that a run shows how deep it
// went: games begun and shown (and of those the ones with a longer train
// than the classic's), wagons taken, parked on the siding and
// delivered, games that ended with a verdict (the ones out of time among
// the lost) or were left, pauses and the ones played on from, the buttons
// the keyboard's focus went to, and the verdicts explained, by a replay or
// by marks. A replay's moves and its end are no game's, and do not count
// as one's.
class PlayTally {
public:
    // How far a script got: games that went through the start sequence into
    // play, verdicts reached (won or lost), wagons taken, parked or
    // delivered, pauses, verdicts explained, redraws in which a move
    // caught up on several steps (the pace check counts those), and games
    // in play with a longer train than the classic's.
    struct Reach {
        int games = 0;
        int verdicts = 0;
        int moves = 0;
        int pauses = 0;
        int whys = 0;
        int catchUps = 0;
        int longTrains = 0;
    };

    explicit PlayTally(KelvoGUI& gui);

    void observe();
    std::string summary() const;
    Reach reach() const {
        return {shown, won + lost, taken + parked + delivered, pauses, replays + marked, 0, shownLong};
    }

private:
    struct Tracks {
        int startStep = 0;
        int incoming = 0;
        int siding = 0;
        int outgoing = 0;
        bool gameOver = true;
        bool paused = false;
        std::string focused;
        bool replay = false;
        bool explained = false;
    };
    Tracks now() const;

    KelvoGUI& gui;
    Tracks last;
    int begun = 0;
    int shown = 0;
    int shownLong = 0;
    int taken = 0;
    int parked = 0;
    int delivered = 0;
    int won = 0;
    int lost = 0;
    int outOfTime = 0;
    int left = 0;
    int pauses = 0;
    int resumed = 0;
    int focusMoves = 0;
    int replays = 0;
    int marked = 0;
};

}  // namespace kelvo::test
