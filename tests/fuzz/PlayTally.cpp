/*
 * Counts what happens in a game by comparing snapshots: now() reads the state from the GUI, and
 * observe() sets it against the one kept in last and raises counters for the differences. A change
 * that comes and goes between two calls of observe() is therefore lost. What already holds at
 * construction counts as old. summary() only formats the totals.
 */
#include "fuzz/PlayTally.h"

#include "app/KelvoGUI.h"
#include "play/PlayScreen.h"
#include "puzzle/Level.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"

namespace kelvo::test {

namespace {

constexpr int firstStartStep = 1;
constexpr int noStartSequence = 12;

}  // namespace

// now() reads through the member gui, so gui must stay declared before last.
PlayTally::PlayTally(KelvoGUI& gui) : gui(gui), last(now()) {}

PlayTally::Tracks PlayTally::now() const {
    const Puzzle& puzzle = gui.getPuzzle();
    const Screen* screen = gui.getCurrentScreen();
    const auto* play = static_cast<const PlayScreen*>(gui.getScreen(playScreen));
    // The values follow the order of the fields in Tracks; without a current screen the focus is
    // empty.
    return {gui.getStartStep(),
            puzzle.incomingList().size(),
            puzzle.sidingList().size(),
            puzzle.outgoingList().size(),
            puzzle.isGameOver(),
            gui.isPaused(),
            screen ? screen->getFocused() : std::string(),
            puzzle.isReplay(),
            !play->getWhyText().empty()};
}

// A finished game empties its tracks, so only changes during a game count;
// the delivery that completes the train ends the game and counts as its verdict.
void PlayTally::observe() {
    const Tracks current = now();
    if (current.startStep == firstStartStep && last.startStep != firstStartStep) ++begun;
    // Only the step from 11 to 12 counts as shown; a jump to 12 from, say, step 5 does not.
    if (current.startStep == noStartSequence && last.startStep == noStartSequence - 1) {
        ++shown;
        shownLong += gui.getPuzzle().getWagonCount() > classicLevel().wagons;
    }
    if (current.explained && !last.explained) {
        ++(current.replay ? replays : marked);
    }
    if (!current.gameOver && !last.gameOver && !current.replay) {
        // Each comparison adds 0 or 1, so a track going from 5 wagons to 3 between two calls
        // counts once.
        taken += current.incoming < last.incoming;
        parked += current.siding > last.siding;
        delivered += current.outgoing > last.outgoing;
    }
    // A game that ends on the play screen shows its verdict; the others were left.
    if (current.gameOver && !last.gameOver && !current.replay) {
        if (gui.getCurrentScreen() != gui.getScreen(playScreen)) {
            ++left;
        } else if (gui.getPuzzle().isWon()) {
            ++won;
        } else {
            ++lost;
            outOfTime += gui.getPuzzle().getOutcome() == GameOutcome::OutOfTime;
        }
    }
    pauses += current.paused && !last.paused;
    // A pause that ends on another screen was left, not played on.
    resumed += !current.paused && last.paused && gui.getCurrentScreen() == gui.getScreen(playScreen);
    // Losing the focus adds nothing, but regaining it on the same button counts again.
    focusMoves += !current.focused.empty() && current.focused != last.focused;
    // Comes last, since every comparison above needs the previous snapshot.
    last = current;
}

std::string PlayTally::summary() const {
    return std::to_string(begun) + " games begun, " + std::to_string(shown) + " shown (" +
           std::to_string(shownLong) + " with a longer train), " + std::to_string(taken) +
           " wagons taken, " + std::to_string(parked) + " parked, " + std::to_string(delivered) + " delivered; " +
           std::to_string(won) + " games won, " + std::to_string(lost) + " lost (" + std::to_string(outOfTime) +
           " out of time), " + std::to_string(left) + " left; " + std::to_string(pauses) + " pauses, " +
           std::to_string(resumed) + " played on; " + std::to_string(focusMoves) + " focus moves; " +
           std::to_string(replays) + " replays, " + std::to_string(marked) + " marked";
}

}  // namespace kelvo::test
