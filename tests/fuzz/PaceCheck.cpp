#include "fuzz/PaceCheck.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/KelvoGUI.h"
#include "draw/ComposedDrawing.h"
#include "fuzz/MotionCheck.h"
#include "play/PlayScreen.h"
#include "play/Replay.h"
#include "play/YardPlaces.h"
#include "screens/ScreenId.h"
#include "support/ManualClock.h"

namespace kelvo::test {

namespace {

const char* const craneName = "craneComposing";

const std::pair<PlayAnimation, const char*> moveNames[] = {
    {PlayAnimation::RaiseCrane, "the crane going up"},
    {PlayAnimation::LowerCrane, "the crane coming down"},
    {PlayAnimation::CraneToSiding, "the crane on its way to the siding"},
    {PlayAnimation::CraneToTrack, "the crane on its way to the track"},
    {PlayAnimation::RollIn, "the wagon rolling in"},
    {PlayAnimation::RollOut, "the wagon rolling out"},
};

const char* moveName(PlayAnimation animation) {
    for (const auto& [known, name] : moveNames) {
        if (known == animation) return name;
    }
    return "nothing";
}

std::string steps(int count) { return std::to_string(count) + (count == 1 ? " step" : " steps"); }

}  // namespace

// A replay's commands are a shortest solution, in which no command undoes
// the one before; so a scene that shows the same move, the crane at the
// same station and the tracks as they were has gone on with the same
// command, however fast the replay runs. The steps come before the event
// that pauses the game, so that one may go on as well.
bool PaceCheck::Scene::sameMove(const Scene& other) const {
    return onPlay == other.onPlay && replaying == other.replaying &&
           animation == other.animation && cranePosition == other.cranePosition &&
           craneLowered == other.craneLowered && craneCarries == other.craneCarries &&
           sidingCount == other.sidingCount && incoming == other.incoming && outgoing == other.outgoing &&
           places.size() == other.places.size();
}

PaceCheck::Scene PaceCheck::scene() const {
    const auto* play = static_cast<const PlayScreen*>(gui.getScreen(playScreen));
    const auto* crane = static_cast<const ComposedDrawing*>(gui.getDrawing(craneName));
    const Puzzle& puzzle = gui.getPuzzle();
    Scene now;
    now.onPlay = gui.getCurrentScreen() == play;
    now.paused = gui.isPaused();
    now.replaying = play->isReplaying();
    now.animation = play->getAnimation();
    now.cranePosition = play->getCranePosition();
    now.craneLowered = play->isCraneLowered();
    now.craneCarries = crane->getSecond() != nullptr;
    now.sidingCount = gui.getPuzzle().yard().standingOnSiding();
    now.incoming = puzzle.incomingList().size();
    now.outgoing = puzzle.outgoingList().size();
    now.places.push_back(crane->getPosition());
    const YardPlaces& train = YardPlaces::forTrain(puzzle.getWagonCount());
    for (int n = 0; n < puzzle.getWagonCount(); ++n) {
        now.places.push_back(gui.getDrawing(train.wagonName(n))->getPosition());
    }
    return now;
}

void PaceCheck::beforeEvent(const ALLEGRO_EVENT& event) {
    wasTicking = clock.frames;
    drawingTick = event.type == ALLEGRO_EVENT_TIMER && event.timer.source == gui.getDrawTimer();
    before = scene();
}

// A drawing tick gives a step and takes none; any other event takes the
// steps given.
void PaceCheck::afterEvent(Violations& found) {
    if (drawingTick) {
        const std::optional<int> given = due;
        judge(0, false, found);
        due = given ? std::optional<int>(std::min(*given + 1, KelvoGUI::maxStepsPerFrame)) : std::nullopt;
    } else {
        judge(due, false, found);
        due = 0;
    }
    followTimer();
}

void PaceCheck::beforeRedraw() {
    wasTicking = clock.frames;
    queueWasEmpty = al_is_event_queue_empty(gui.getEventQueue());
    before = scene();
}

// The loop redraws only once no event waits. One that came while it
// redrew leaves it untold whether it did.
void PaceCheck::afterRedraw(Violations& found) {
    if (!queueWasEmpty) {
        return;
    }
    if (!al_is_event_queue_empty(gui.getEventQueue())) {
        due.reset();
        return;
    }
    judge(due, true, found);
    due = 0;
    followTimer();
}

// The crane carries its wagon along, and only one thing moves at a time.
int PaceCheck::pixelsMoved(const Scene& after) const {
    int pixels = 0;
    for (std::size_t i = 0; i < before.places.size() && i < after.places.size(); ++i) {
        const Point from = before.places[i];
        const Point to = after.places[i];
        pixels = std::max(pixels, std::abs(to.x - from.x) + std::abs(to.y - from.y));
    }
    return pixels;
}

void PaceCheck::judge(std::optional<int> taken, bool atRedraw, Violations& found) {
    const char* const when = atRedraw ? "a redraw" : drawingTick ? "a drawing tick" : "an event";
    const Scene after = scene();
    const bool moving = before.onPlay && !before.paused && before.animation != PlayAnimation::Idle;
    const bool wentOn = moving && after.sameMove(before);
    const bool stood =
        moving && !before.replaying && after.onPlay && !after.replaying && after.animation == PlayAnimation::Idle;
    if (!taken || !(wentOn || stood)) {
        return;
    }
    const int pixels = pixelsMoved(after);
    const int perStep = PlayScreen::moveStep * (before.replaying ? Replay::stepsPerFrame : 1);
    const std::string what = std::string(before.replaying ? "in a replay, " : "") + moveName(before.animation);
    if (pixels % perStep != 0) {
        found.push_back({"pace", what + " moved " + std::to_string(pixels) + " pixels at " + when +
                                     ", not whole steps of " + std::to_string(perStep)});
        return;
    }
    const int made = pixels / perStep;
    if (wentOn && made != *taken) {
        found.push_back({"pace", what + " went on " + steps(made) + " at " + when + ", where the game was due " +
                                     steps(*taken)});
    } else if (stood && made + 1 > *taken) {
        found.push_back({"pace", what + " moved " + steps(made) + " and stood at " + when +
                                     ", where the game was due " + steps(*taken) +
                                     ": a move stands one step after its last"});
    }
    caughtUp += atRedraw && wentOn && made >= 2;
}

// What starts to move while the drawing timer sleeps wakes it and takes
// its first step at once.
void PaceCheck::followTimer() {
    if (due && !wasTicking && clock.frames && MotionCheck::somethingMoves(gui)) {
        due = std::max(*due, 1);
    }
}

}  // namespace kelvo::test
