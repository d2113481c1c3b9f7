#include "play/PlayScreen.h"

#include <cstdio>
#include <optional>
#include <utility>

#include <allegro5/allegro_font.h>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "draw/Painter.h"
#include "puzzle/ShortestSolution.h"
#include "puzzle/StackConflict.h"
#include "screens/IContext.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

const char* const craneName = "craneComposing";
const char* const emptyCraneName = "craneGreenComp";
const char* const loadedCraneName = "craneRedComp";
const char* const rightVerdictName = "correctAnswer";
const char* const wrongVerdictName = "cincorrectAnswer";
const char* const pausedCardName = "pausedCard";
const char* const bestTimeBadgeName = "bestTimeBadge";
const char* const showWhyName = "showWhyF";
const char* const showWhyLitName = "showWhyN";
const std::string plateMarkName = "zmarkPlate";
const std::string wagonMarkName = "zmarkWagon";
// Signal 1 shows green while a wagon rolls in, signal 2 while one rolls out.
const char* const rollInSignalAtRest = "light1F";
const char* const rollInSignalActive = "light1N";
const char* const rollOutSignalAtRest = "light2F";
const char* const rollOutSignalActive = "light2N";

// The crane's two stations. Positions move in steps of 5 from the start
// position, so the thresholds are chosen to stop on x 234 and x 499.
constexpr int sidingStationX = 234;
constexpr int trackStationX = 499;
// A raised crane stops at y -283.
constexpr int raisedLimitY = -278;
// Lowered at the track station the crane stops at y -8, where a wagon
// standing under it hangs exactly on the hook.
constexpr int trackLoweredLimitY = -10;
// At the siding the crane stops one stack level higher for every wagon on
// the siding, and one level higher still when it carries a wagon, so that it
// sets the wagon on top of the stack or reaches down to the top wagon.
constexpr int sidingEmptyLimitY = -115;
constexpr int sidingCarryingLimitY = -145;
constexpr int stackLevel = 30;
// Wagons rolling in stop under the track station, at x 503.
constexpr int rollInLimitX = 498;

constexpr int clockX = 100;
constexpr int clockY = 100;
// The explanation stands in the sky above the verdict, in the records' blue:
// there it crosses only the crane's cables, whatever the wagons and the
// crane do below. A sentence too long for one line breaks after its comma
// before "yet".
constexpr int whyTextX = 600;
constexpr int whyTextY = 150;
constexpr int whyLineHeight = 30;
const std::string whyBreak = ", yet ";
// Where a mark stands from the top-left corner of its plate or its wagon;
// the marks' names draw them over both.
const Point plateMarkOffset(-1, -26);
const Point wagonMarkOffset(-6, 19);

// The command each key gives.
std::optional<CraneCommand> commandOfKey(int keycode) {
    switch (keycode) {
        case ALLEGRO_KEY_A:
            return CraneCommand::RollIn;
        case ALLEGRO_KEY_D:
            return CraneCommand::RollOut;
        case ALLEGRO_KEY_UP:
            return CraneCommand::Raise;
        case ALLEGRO_KEY_DOWN:
            return CraneCommand::Lower;
        case ALLEGRO_KEY_LEFT:
            return CraneCommand::ToSiding;
        case ALLEGRO_KEY_RIGHT:
            return CraneCommand::ToTrack;
        default:
            return std::nullopt;
    }
}

PlayAnimation animationOf(CraneCommand command) {
    switch (command) {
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

}  // namespace

PlayScreen::PlayScreen(IContext* context) : Screen(context) {}

bool PlayScreen::handleEvent(const ALLEGRO_EVENT& event) {
    // A replay is watched, not played: any key or click shows its end at
    // once. M is the sound switch's, which acts as the key goes down. The
    // buttons still work, so the back button leaves.
    const bool watching = replayRunning;
    if (watching && event.type == ALLEGRO_EVENT_KEY_CHAR && event.keyboard.keycode != ALLEGRO_KEY_M) {
        skipReplay();
        return true;
    }
    const bool taken = Screen::handleEvent(event);
    if (watching && replayRunning && event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN) {
        skipReplay();
        return true;
    }
    if (taken) {
        return true;
    }
    // Key-char events repeat while a key is held, so a held key repeats its
    // command whenever the screen is idle again.
    if (event.type != ALLEGRO_EVENT_KEY_CHAR) {
        return false;
    }
    switch (event.keyboard.keycode) {
        case ALLEGRO_KEY_W:
            showWhy();
            return true;
        case ALLEGRO_KEY_I:
            declareImpossible();
            return true;
        default:
            break;
    }
    if (const std::optional<CraneCommand> command = commandOfKey(event.keyboard.keycode)) {
        obey(*command);
        return true;
    }
    return false;
}

// The yard decides; a refused command changes nothing and gives no
// feedback. An accepted one starts its animation, which the next frames run.
void PlayScreen::obey(CraneCommand command) {
    if (!context->puzzle.obey(command)) {
        return;
    }
    switch (command) {
        case CraneCommand::Raise:
            if (!silent) {
                context->playSound(craneUpSound);
            }
            break;
        case CraneCommand::Lower:
            if (!silent) {
                context->playSound(craneDownSound);
            }
            break;
        case CraneCommand::RollIn:
            swapTwin(rollInSignalAtRest);
            break;
        case CraneCommand::RollOut:
            swapTwin(rollOutSignalAtRest);
            break;
        case CraneCommand::ToSiding:
        case CraneCommand::ToTrack:
            break;
    }
}

// The impossible claim counts whenever the highlighted button shows, which
// the base screen keeps in step with the pointer; it does not wait for the
// crane or a wagon to stop.
bool PlayScreen::onDrawingEvent(const std::string& name, IDrawing* drawing, int kind) {
    if (Screen::onDrawingEvent(name, drawing, kind)) {
        return true;
    }
    if (!drawing->isVisible()) {
        return false;
    }
    if (kind == buttonPressed && (drawing->getFlags() & flagDeclareImpossible)) {
        declareImpossible();
        return true;
    }
    return false;
}

bool PlayScreen::onClick(const std::string& name, int flags) {
    if (flags & flagShowWhy) {
        showWhy();
        return true;
    }
    return Screen::onClick(name, flags);
}

// The key and the button alike; neither waits for the crane. A replay is no
// game, and takes no claim.
void PlayScreen::declareImpossible() {
    if (!context->puzzle.isGameOver() && !context->puzzle.isReplay()) {
        context->puzzle.declareImpossible();
    }
}

// Leaving the play screen drops whatever runs. The wagons and the crane get
// their start positions back when the menu is shown.
void PlayScreen::reset() {
    Screen::reset();
    clearScene();
    whyText.clear();
    marked.clear();
    for (std::size_t mark = 0; mark < 3; ++mark) {
        findDrawing(plateMarkName + std::to_string(mark))->setVisible(false);
        findDrawing(wagonMarkName + std::to_string(mark))->setVisible(false);
    }
}

// The crane empty and raised over the track, nothing moving, no verdict.
void PlayScreen::clearScene() {
    findDrawing(rightVerdictName)->setVisible(false);
    findDrawing(wrongVerdictName)->setVisible(false);
    findDrawing(bestTimeBadgeName)->setVisible(false);
    hideShowWhy();
    context->puzzle.setBackCrane();
    ComposedDrawing* c = crane();
    c->setChildren(findDrawing(emptyCraneName), nullptr);
    c->setVisible(true);
    swapTwin(rollInSignalActive);
    swapTwin(rollOutSignalActive);
    replay.clear();
    replayed = 0;
    replayRunning = false;
}

void PlayScreen::showWhy() {
    Puzzle& puzzle = context->puzzle;
    if (!puzzle.isGameOver() || puzzle.isReplay() || !whyText.empty()) {
        return;
    }
    const std::vector<std::int32_t>& wanted = puzzle.wantedOrder();
    if (const std::optional<StackConflict> conflict = StackConflict::find(wanted)) {
        hideShowWhy();
        markConflict(*conflict);
        return;
    }
    // An order without such three wagons can always be formed.
    const std::optional<std::vector<CraneCommand>> commands = ShortestSolution::find(wanted);
    if (!commands) {
        return;
    }
    clearScene();
    context->restartScene();
    puzzle.beginReplay();
    replay = *commands;
    replayRunning = !replay.empty();
    whyText = "Formed in " + std::to_string(replay.size()) + " moves";
}

// The button's highlighted twin stands on the screen only once the pointer
// has lit it.
void PlayScreen::hideShowWhy() {
    findDrawing(showWhyName)->setVisible(false);
    if (IDrawing* lit = findDrawing(showWhyLitName)) {
        lit->setVisible(false);
    }
}

// The marks stand over the plates and the wagons of the three, wherever
// the game left the wagons.
void PlayScreen::markConflict(const StackConflict& conflict) {
    marked = conflict.wagons();
    whyText = conflict.sentence();
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        findDrawing(plateMarkName + std::to_string(mark))->setVisible(true);
        findDrawing(wagonMarkName + std::to_string(mark))->setVisible(true);
    }
    followMarks();
}

void PlayScreen::followMarks() {
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        const std::string number = std::to_string(marked[mark]);
        const std::string wagon = "wagon" + std::to_string(marked[mark] - 1);
        const auto over = [this](const std::string& name, Point offset) {
            const Point at = findDrawing(name)->getPosition();
            return Point(at.x + offset.x, at.y + offset.y);
        };
        const std::pair<IDrawing*, Point> marks[] = {
            {findDrawing(plateMarkName + std::to_string(mark)), over("tn" + number, plateMarkOffset)},
            {findDrawing(wagonMarkName + std::to_string(mark)), over(wagon, wagonMarkOffset)},
        };
        for (const auto& [drawing, at] : marks) {
            if (drawing->getPosition() != at) {
                drawing->setPosition(at);
            }
        }
    }
}

// Every branch tests before it moves, so an animation ends on the first
// frame that begins past its threshold, and that frame moves nothing. The
// animation runs on after the game is over.
void PlayScreen::update() {
    if (context->isPaused()) {
        return;
    }
    if (!replayRunning) {
        step();
        followMarks();
        return;
    }
    for (int frameStep = 0; frameStep < replaySpeed && replayRunning; ++frameStep) {
        playNextCommand();
        step();
    }
}

bool PlayScreen::isMoving() const {
    return !context->isPaused() && (context->puzzle.yard().underWay() || replayRunning);
}

PlayAnimation PlayScreen::getAnimation() const {
    const std::optional<CraneCommand> moving = context->puzzle.yard().underWay();
    return moving ? animationOf(*moving) : PlayAnimation::Idle;
}

std::int32_t PlayScreen::getCranePosition() const {
    return context->puzzle.yard().station() == Yard::Station::Siding ? sidingStation : trackStation;
}

bool PlayScreen::isCraneLowered() const { return context->puzzle.yard().isLowered(); }

// The replay gives its next command as a player would: once the crane and
// the wagons stand.
void PlayScreen::playNextCommand() {
    if (context->puzzle.yard().underWay()) {
        return;
    }
    if (replayed == replay.size()) {
        replayRunning = false;
        return;
    }
    obey(replay[replayed++]);
}

void PlayScreen::skipReplay() {
    silent = true;
    while (replayRunning) {
        playNextCommand();
        step();
    }
    silent = false;
}

void PlayScreen::step() {
    const std::optional<CraneCommand> moving = context->puzzle.yard().underWay();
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

void PlayScreen::raiseCrane(IDrawing* c) {
    if (c->getPosition().y < raisedLimitY) {
        context->puzzle.finishCommand();
    } else {
        c->moveBy(Point(0, -moveStep));
    }
}

void PlayScreen::lowerCrane(ComposedDrawing* c) {
    const Yard& yard = context->puzzle.yard();
    const int y = c->getPosition().y;
    if (yard.station() == Yard::Station::Track) {
        if (y < trackLoweredLimitY) {
            c->moveBy(Point(0, moveStep));
        } else {
            comeDown(c);
        }
        return;
    }
    const int base = yard.isHooked() ? sidingCarryingLimitY : sidingEmptyLimitY;
    if (y < base - stackLevel * yard.standingOnSiding()) {
        c->moveBy(Point(0, moveStep));
    } else {
        comeDown(c);
    }
}

void PlayScreen::craneToSiding(IDrawing* c) {
    if (c->getPosition().x > sidingStationX) {
        c->moveBy(Point(-moveStep, 0));
    } else {
        context->puzzle.finishCommand();
    }
}

void PlayScreen::craneToTrack(IDrawing* c) {
    const int x = c->getPosition().x;
    if (x <= trackStationX - 1) {
        c->moveBy(Point(moveStep, 0));
    } else if (x <= trackStationX) {
        context->puzzle.finishCommand();
    } else {
        c->moveBy(Point(-moveStep, 0));
    }
}

void PlayScreen::rollIn() {
    IDrawing* wagon = heldWagonDrawing();
    if (wagon->getPosition().x > rollInLimitX) {
        context->puzzle.finishCommand();
        swapTwin(rollInSignalActive);
    } else {
        wagon->moveBy(Point(moveStep, 0));
    }
}

// A wagon rolls until it touches the locomotive or the wagon delivered
// before it, so the outgoing train forms from the locomotive leftwards.
void PlayScreen::rollOut() {
    IDrawing* wagon = heldWagonDrawing();
    if (isFree(wagon)) {
        wagon->moveBy(Point(moveStep, 0));
        return;
    }
    swapTwin(rollOutSignalActive);
    context->puzzle.finishCommand();
}

// The crane is down; what it does there, the yard decides, and the wagon
// it hooks or sets down follows. At the siding the crane's images come to
// it whatever it found there; at the track only when it hooks or sets down.
void PlayScreen::comeDown(ComposedDrawing* c) {
    Puzzle& puzzle = context->puzzle;
    const bool atSiding = puzzle.yard().station() == Yard::Station::Siding;
    IDrawing* const wasHeld = heldWagonDrawing();
    const Yard::Arrival arrival = puzzle.finishCommand();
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
void PlayScreen::alignCraneImages(ComposedDrawing* c) {
    const Point at = c->getPosition();
    findDrawing(emptyCraneName)->setPosition(at);
    findDrawing(loadedCraneName)->setPosition(at);
}

// Hooking does not move the wagon: it keeps its offset to the crane, so a
// wagon set down where it was hooked is back in its old place.
void PlayScreen::hook(ComposedDrawing* c, IDrawing* wagon) {
    wagon->addFlags(flagCarried);
    wagon->removeFlags(flagFree);
    c->setChildren(findDrawing(loadedCraneName), wagon);
}

void PlayScreen::unhook(ComposedDrawing* c, IDrawing* wagon) {
    wagon->removeFlags(flagCarried);
    wagon->addFlags(flagFree);
    c->setChildren(findDrawing(emptyCraneName), nullptr);
}

bool PlayScreen::isFree(IDrawing* drawing) {
    if (!(drawing->getFlags() & flagSolid)) {
        return true;
    }
    for (const auto& [name, other] : screenDrawings) {
        if (other == drawing || !other->isVisible() || !(other->getFlags() & flagSolid)) {
            continue;
        }
        if (drawing->overlaps(other)) {
            return false;
        }
    }
    return true;
}

// The clock is drawn over the whole scene on every frame. A paused game
// shows its card in place of the scene, so a pause gives no time to study
// the order, and stands still.
void PlayScreen::paint(Painter& painter) {
    if (context->isPaused()) {
        painter.clearTo(al_map_rgb(0, 0, 0));
        drawDrawing(painter, static_cast<Drawing*>(context->getDrawing(pausedCardName)), false);
    } else {
        Screen::paint(painter);
    }
    std::snprintf(clockText, sizeof clockText, "%2d", static_cast<int>(context->secondsShown()));
    painter.drawText(context->getFont(), al_map_rgb(255, 0, 0), Point(clockX, clockY), ALLEGRO_ALIGN_CENTRE,
                     clockText);
    const std::size_t lineBreak = whyText.find(whyBreak);
    const std::string lines[] = {whyText.substr(0, lineBreak == std::string::npos ? lineBreak : lineBreak + 1),
                                 lineBreak == std::string::npos ? "" : whyText.substr(lineBreak + 2)};
    for (int line = 0; line < 2; ++line) {
        if (!lines[line].empty()) {
            painter.drawText(context->recordsFont, al_map_rgb(47, 95, 158),
                             Point(whyTextX, whyTextY + whyLineHeight * line), ALLEGRO_ALIGN_CENTRE,
                             lines[line].c_str());
        }
    }
}

// Once the game is over the verdict is shown from the next frame on. Every
// frame, drawn or not, asks for the train sound, so that it starts again
// each time the previous one has finished, for as long as the verdict shows.
void PlayScreen::endFrame() {
    if (context->puzzle.isGameOver() && !context->puzzle.isReplay()) {
        showVerdict();
    }
}

// The button to ask why stands beside the verdict until it is pressed.
void PlayScreen::showVerdict() {
    context->playSound(trainSound);
    findDrawing(context->puzzle.isWon() ? rightVerdictName : wrongVerdictName)->setVisible(true);
    if (context->newBestTime) {
        findDrawing(bestTimeBadgeName)->setVisible(true);
    }
    IDrawing* lit = findDrawing(showWhyLitName);
    if (whyText.empty() && !(lit && lit->isVisible())) {
        findDrawing(showWhyName)->setVisible(true);
    }
}

ComposedDrawing* PlayScreen::crane() const {
    return static_cast<ComposedDrawing*>(findDrawing(craneName));
}

IDrawing* PlayScreen::heldWagonDrawing() const {
    return findDrawing(context->puzzle.heldWagon().name());
}

}  // namespace kelvo
