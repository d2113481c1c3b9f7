#include "play/CraneAnimation.h"

#include "draw/ComposedDrawing.h"
#include "draw/DrawingFlag.h"
#include "play/YardPlaces.h"
#include "puzzle/Puzzle.h"
#include "screens/IContext.h"
#include "screens/Screen.h"

namespace kelvo {

namespace {

const char* const craneName = "craneComposing";
const char* const emptyCraneName = "craneGreenComp";
const char* const loadedCraneName = "craneRedComp";
// Signal 1 shows green while a wagon rolls in, signal 2 while one rolls out.
const char* const rollInSignalAtRest = "light1F";
const char* const rollInSignalActive = "light1N";
const char* const rollOutSignalAtRest = "light2F";
const char* const rollOutSignalActive = "light2N";

}  // namespace

CraneAnimation::CraneAnimation(Screen& screen, IContext& context) : screen(screen), context(context) {}

void CraneAnimation::begin(CraneCommand command) {
    if (command == CraneCommand::RollIn) {
        screen.swapTwin(rollInSignalAtRest);
    } else if (command == CraneCommand::RollOut) {
        screen.swapTwin(rollOutSignalAtRest);
    }
}

void CraneAnimation::step() {
    const std::optional<CraneCommand> moving = puzzle().yard().underWay();
    if (!moving) {
        return;
    }
    ComposedDrawing* c = crane();
    switch (*moving) {
        case CraneCommand::Raise:
            raiseCrane(c);
            break;
        case CraneCommand::Lower:
            lowerCrane(c);
            break;
        case CraneCommand::ToSiding:
            craneToSiding(c);
            break;
        case CraneCommand::ToTrack:
            craneToTrack(c);
            break;
        case CraneCommand::RollIn:
            rollIn();
            break;
        case CraneCommand::RollOut:
            rollOut();
            break;
    }
}

PlayAnimation CraneAnimation::current() const {
    const std::optional<CraneCommand> moving = puzzle().yard().underWay();
    if (!moving) {
        return PlayAnimation::Idle;
    }
    switch (*moving) {
        case CraneCommand::RollIn:
            return PlayAnimation::RollIn;
        case CraneCommand::RollOut:
            return PlayAnimation::RollOut;
        case CraneCommand::Raise:
            return PlayAnimation::RaiseCrane;
        case CraneCommand::Lower:
            return PlayAnimation::LowerCrane;
        case CraneCommand::ToSiding:
            return PlayAnimation::CraneToSiding;
        case CraneCommand::ToTrack:
            return PlayAnimation::CraneToTrack;
    }
    return PlayAnimation::Idle;
}

void CraneAnimation::clear() {
    ComposedDrawing* c = crane();
    c->setChildren(screen.findDrawing(emptyCraneName), nullptr);
    c->setVisible(true);
    screen.swapTwin(rollInSignalActive);
    screen.swapTwin(rollOutSignalActive);
}

bool CraneAnimation::isFree(IDrawing* drawing) const {
    if (!(drawing->getFlags() & flagSolid)) {
        return true;
    }
    for (const auto& [name, other] : screen.drawings()) {
        if (other == drawing || !other->isVisible() || !(other->getFlags() & flagSolid)) {
            continue;
        }
        if (drawing->overlaps(other)) {
            return false;
        }
    }
    return true;
}

void CraneAnimation::raiseCrane(IDrawing* c) {
    if (c->getPosition().y < places().raisedLimitY()) {
        context.finishCommand();
    } else {
        c->moveBy(Point(0, -moveStep));
    }
}

void CraneAnimation::lowerCrane(ComposedDrawing* c) {
    const Yard& yard = puzzle().yard();
    const int y = c->getPosition().y;
    if (yard.station() == Yard::Station::Track) {
        if (y < places().trackLoweredLimitY()) {
            c->moveBy(Point(0, moveStep));
        } else {
            comeDown(c);
        }
        return;
    }
    const YardPlaces& at = places();
    const int base = yard.isHooked() ? at.sidingCarryingLimitY() : at.sidingEmptyLimitY();
    if (y < base - at.stackLevel() * yard.standingOnSiding()) {
        c->moveBy(Point(0, moveStep));
    } else {
        comeDown(c);
    }
}

void CraneAnimation::craneToSiding(IDrawing* c) {
    if (c->getPosition().x > YardPlaces::sidingStationX) {
        c->moveBy(Point(-moveStep, 0));
    } else {
        context.finishCommand();
    }
}

void CraneAnimation::craneToTrack(IDrawing* c) {
    const int x = c->getPosition().x;
    if (x <= YardPlaces::trackStationX - 1) {
        c->moveBy(Point(moveStep, 0));
    } else if (x <= YardPlaces::trackStationX) {
        context.finishCommand();
    } else {
        c->moveBy(Point(-moveStep, 0));
    }
}

void CraneAnimation::rollIn() {
    IDrawing* wagon = heldWagonDrawing();
    if (wagon->getPosition().x > places().rollInLimitX()) {
        context.finishCommand();
        screen.swapTwin(rollInSignalActive);
    } else {
        wagon->moveBy(Point(moveStep, 0));
    }
}

// A wagon rolls until it touches the locomotive or the wagon delivered
// before it, so the outgoing train forms from the locomotive leftwards.
void CraneAnimation::rollOut() {
    IDrawing* wagon = heldWagonDrawing();
    if (isFree(wagon)) {
        wagon->moveBy(Point(moveStep, 0));
        return;
    }
    screen.swapTwin(rollOutSignalActive);
    context.finishCommand();
}

// The crane is down; what it does there, the yard decides, and the wagon
// it hooks or sets down follows. At the siding the crane's images come to
// it whatever it found there; at the track only when it hooks or sets down.
void CraneAnimation::comeDown(ComposedDrawing* c) {
    const bool atSiding = puzzle().yard().station() == Yard::Station::Siding;
    IDrawing* const wasHeld = heldWagonDrawing();
    const Yard::Arrival arrival = context.finishCommand();
    if (!atSiding && arrival == Yard::Arrival::Nothing) {
        return;
    }
    alignCraneImages(c);
    if (arrival == Yard::Arrival::Hooked) {
        hook(c, heldWagonDrawing());
    } else if (arrival == Yard::Arrival::Unhooked) {
        unhook(c, wasHeld);
    }
    c->setVisible(true);
}

// Both crane images come to the crane first, so whichever becomes the first
// part stands where the crane stands.
void CraneAnimation::alignCraneImages(ComposedDrawing* c) {
    const Point at = c->getPosition();
    screen.findDrawing(emptyCraneName)->setPosition(at);
    screen.findDrawing(loadedCraneName)->setPosition(at);
}

// Hooking does not move the wagon: it keeps its offset to the crane, so a
// wagon set down where it was hooked is back in its old place.
void CraneAnimation::hook(ComposedDrawing* c, IDrawing* wagon) {
    wagon->addFlags(flagCarried);
    wagon->removeFlags(flagFree);
    c->setChildren(screen.findDrawing(loadedCraneName), wagon);
}

void CraneAnimation::unhook(ComposedDrawing* c, IDrawing* wagon) {
    wagon->removeFlags(flagCarried);
    wagon->addFlags(flagFree);
    c->setChildren(screen.findDrawing(emptyCraneName), nullptr);
}

ComposedDrawing* CraneAnimation::crane() const {
    return static_cast<ComposedDrawing*>(screen.findDrawing(craneName));
}

IDrawing* CraneAnimation::heldWagonDrawing() const { return screen.findDrawing(puzzle().heldWagon().name()); }

const Puzzle& CraneAnimation::puzzle() const { return context.getPuzzle(); }

const YardPlaces& CraneAnimation::places() const { return YardPlaces::forTrain(puzzle().getWagonCount()); }

}  // namespace kelvo
