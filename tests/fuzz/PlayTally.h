#pragma once

#include <string>

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

// Counts what a script made the game do, so that a run shows how deep it
// went: games begun and shown, wagons taken, parked on the siding and
// delivered, and games that ended with a verdict or were left.
class PlayTally {
public:
    // How far a script got: games that went through the start sequence into
    // play, verdicts reached (won or lost), and wagons taken, parked or
    // delivered.
    struct Reach {
        int games = 0;
        int verdicts = 0;
        int moves = 0;
    };

    explicit PlayTally(KelvoGUI& gui);

    void observe();
    std::string summary() const;
    Reach reach() const { return {shown, won + lost, taken + parked + delivered}; }

private:
    struct Tracks {
        int startStep = 0;
        int incoming = 0;
        int siding = 0;
        int outgoing = 0;
        bool gameOver = true;
    };
    Tracks now() const;

    KelvoGUI& gui;
    Tracks last;
    int begun = 0;
    int shown = 0;
    int taken = 0;
    int parked = 0;
    int delivered = 0;
    int won = 0;
    int lost = 0;
    int left = 0;
};

}  // namespace kelvo::test
