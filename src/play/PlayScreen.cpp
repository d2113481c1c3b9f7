#include "play/PlayScreen.h"

#include <cstdio>
#include <optional>
#include <utility>

#include <allegro5/allegro_font.h>

#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "draw/Painter.h"
#include "play/YardPlaces.h"
#include "puzzle/Puzzle.h"
#include "puzzle/ShortestSolution.h"
#include "puzzle/StackConflict.h"
#include "screens/IContext.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

const char* const rightVerdictName = "correctAnswer";
const char* const wrongVerdictName = "cincorrectAnswer";
const char* const pausedCardName = "pausedCard";
// One badge tells of the records the game set: its time, its moves, or both.
const char* const bestTimeBadgeName = "bestTimeBadge";
const char* const bestMovesBadgeName = "bestMovesBadge";
const char* const bestBothBadgeName = "bestBothBadge";
const char* const showWhyName = "showWhyF";
const char* const showWhyLitName = "showWhyN";
const char* const shareName = "shareF";
const char* const shareLitName = "shareN";

// The records' blue, in which the words over the sky are written.
ALLEGRO_COLOR skyInk() { return al_map_rgb(47, 95, 158); }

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
// The moves of a formed order stand in the sky over the banner's left
// half; they end short of the badges' rosette, so a longer count grows to
// the left instead of under it.
constexpr int movesTextRight = 584;
constexpr int movesTextY = 192;
// Whether the line went to the clipboard is said above the Share button.
constexpr int shareNoteX = 992;
constexpr int shareNoteY = 118;
const char* const copiedNote = "Line copied";
const char* const refusedNote = "The clipboard refused the line";

// The key a player presses for each command.
const std::pair<int, CraneCommand> commandKeys[] = {
    {ALLEGRO_KEY_A, CraneCommand::RollIn},     {ALLEGRO_KEY_D, CraneCommand::RollOut},
    {ALLEGRO_KEY_UP, CraneCommand::Raise},     {ALLEGRO_KEY_DOWN, CraneCommand::Lower},
    {ALLEGRO_KEY_LEFT, CraneCommand::ToSiding}, {ALLEGRO_KEY_RIGHT, CraneCommand::ToTrack},
};

std::optional<CraneCommand> commandOfKey(int keycode) {
    for (const auto& [key, command] : commandKeys) {
        if (key == keycode) {
            return command;
        }
    }
    return std::nullopt;
}

}  // namespace

PlayScreen::PlayScreen(IContext* context) : Screen(context), animation(*this, *context), marks(*this) {}

bool PlayScreen::handleEvent(const ALLEGRO_EVENT& event) {
    // A replay is watched, not played: any key or click shows its end at
    // once. M is the sound switch's, which acts as the key goes down. The
    // buttons still work, so the back button leaves.
    const bool watching = replay.isRunning();
    if (watching && event.type == ALLEGRO_EVENT_KEY_CHAR && event.keyboard.keycode != ALLEGRO_KEY_M) {
        skipReplay();
        return true;
    }
    const bool taken = Screen::handleEvent(event);
    if (watching && replay.isRunning() && event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN) {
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
        case ALLEGRO_KEY_C:
            share();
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
    if (!context->commandCrane(command)) {
        return;
    }
    if (!silent && command == CraneCommand::Raise) {
        context->playSound(craneUpSound);
    } else if (!silent && command == CraneCommand::Lower) {
        context->playSound(craneDownSound);
    }
    animation.begin(command);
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
    if (flags & flagShare) {
        share();
        return true;
    }
    return Screen::onClick(name, flags);
}

// The key and the button alike; neither waits for the crane. A replay is no
// game, and takes no claim.
void PlayScreen::declareImpossible() {
    const Puzzle& puzzle = context->getPuzzle();
    if (!puzzle.isGameOver() && !puzzle.isReplay()) {
        context->declareImpossible();
    }
}

// Leaving the play screen drops whatever runs. The wagons and the crane get
// their start positions back when the menu is shown.
void PlayScreen::reset() {
    Screen::reset();
    clearScene();
    whyText.clear();
    marks.hide();
}

// The crane empty and raised over the track, nothing moving, no verdict.
void PlayScreen::clearScene() {
    findDrawing(rightVerdictName)->setVisible(false);
    findDrawing(wrongVerdictName)->setVisible(false);
    for (const char* badge : {bestTimeBadgeName, bestMovesBadgeName, bestBothBadgeName}) {
        findDrawing(badge)->setVisible(false);
    }
    movesText.clear();
    shareNote.clear();
    hideShowWhy();
    hideButton(shareName, shareLitName);
    context->setBackCrane();
    animation.clear();
    replay.stop();
}

void PlayScreen::showWhy() {
    const Puzzle& puzzle = context->getPuzzle();
    if (!puzzle.isGameOver() || puzzle.isReplay() || !whyText.empty()) {
        return;
    }
    const std::vector<std::int32_t>& wanted = puzzle.wantedOrder();
    if (const std::optional<StackConflict> conflict = StackConflict::find(wanted)) {
        hideShowWhy();
        whyText = conflict->sentence();
        marks.show(YardPlaces::forTrain(puzzle.getWagonCount()), conflict->wagons());
        return;
    }
    // An order without such three wagons can always be formed.
    const std::optional<std::vector<CraneCommand>> commands = ShortestSolution::find(wanted);
    if (!commands) {
        return;
    }
    clearScene();
    context->restartScene();
    context->beginReplay();
    replay.start(*commands);
    whyText = "Formed in " + std::to_string(replay.length()) + " moves";
}

void PlayScreen::hideShowWhy() { hideButton(showWhyName, showWhyLitName); }

// A button's highlighted twin stands on the screen only once the pointer
// has lit it.
void PlayScreen::hideButton(const char* name, const char* litName) {
    findDrawing(name)->setVisible(false);
    if (IDrawing* lit = findDrawing(litName)) {
        lit->setVisible(false);
    }
}

// The line of a game of the day goes to the clipboard, with a word on the
// screen to say whether it did; any other game has none to share.
void PlayScreen::share() {
    const Puzzle& puzzle = context->getPuzzle();
    if (!puzzle.isGameOver() || puzzle.isReplay()) {
        return;
    }
    if (const std::optional<std::string> line = context->shareLine()) {
        shareNote = context->copyToClipboard(*line) ? copiedNote : refusedNote;
    }
}

void PlayScreen::update() {
    if (context->isPaused()) {
        return;
    }
    if (!replay.isRunning()) {
        animation.step();
        marks.follow();
        return;
    }
    for (int frameStep = 0; frameStep < Replay::stepsPerFrame && replay.isRunning(); ++frameStep) {
        playNextCommand();
        animation.step();
    }
}

bool PlayScreen::isMoving() const {
    return !context->isPaused() && (context->getPuzzle().yard().underWay() || replay.isRunning());
}

PlayAnimation PlayScreen::getAnimation() const { return animation.current(); }

std::int32_t PlayScreen::getCranePosition() const {
    return context->getPuzzle().yard().station() == Yard::Station::Siding ? sidingStation : trackStation;
}

bool PlayScreen::isCraneLowered() const { return context->getPuzzle().yard().isLowered(); }

// The replay gives its next command as a player would: once the crane and
// the wagons stand.
void PlayScreen::playNextCommand() {
    if (context->getPuzzle().yard().underWay()) {
        return;
    }
    if (const std::optional<CraneCommand> command = replay.next()) {
        obey(*command);
    }
}

void PlayScreen::skipReplay() {
    silent = true;
    while (replay.isRunning()) {
        playNextCommand();
        animation.step();
    }
    silent = false;
}

bool PlayScreen::isFree(IDrawing* drawing) const { return animation.isFree(drawing); }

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
    if (!shareNote.empty()) {
        painter.drawText(context->getRecordsFont(), skyInk(), Point(shareNoteX, shareNoteY),
                         ALLEGRO_ALIGN_CENTRE, shareNote.c_str());
    }
    if (!movesText.empty()) {
        painter.drawText(context->getRecordsFont(), skyInk(), Point(movesTextRight, movesTextY),
                         ALLEGRO_ALIGN_RIGHT, movesText.c_str());
    }
    for (int line = 0; line < 2; ++line) {
        if (!lines[line].empty()) {
            painter.drawText(context->getRecordsFont(), skyInk(),
                             Point(whyTextX, whyTextY + whyLineHeight * line), ALLEGRO_ALIGN_CENTRE,
                             lines[line].c_str());
        }
    }
}

// Once the game is over the verdict is shown from the next frame on. Every
// frame, drawn or not, asks for the train sound, so that it starts again
// each time the previous one has finished, for as long as the verdict shows.
void PlayScreen::endFrame() {
    const Puzzle& puzzle = context->getPuzzle();
    if (puzzle.isGameOver() && !puzzle.isReplay()) {
        showVerdict();
    }
}

// The button to ask why stands beside the verdict until it is pressed.
void PlayScreen::showVerdict() {
    context->playSound(trainSound);
    const Puzzle& puzzle = context->getPuzzle();
    findDrawing(puzzle.isWon() ? rightVerdictName : wrongVerdictName)->setVisible(true);
    if (const std::optional<std::int32_t> fewest = puzzle.fewestMoves()) {
        movesText = std::to_string(puzzle.movesMade()) + " moves \u00b7 fewest " + std::to_string(*fewest);
    }
    const Figures::NewBests set = context->newBests();
    if (set.any()) {
        findDrawing(set.time ? (set.extraMoves ? bestBothBadgeName : bestTimeBadgeName) : bestMovesBadgeName)
            ->setVisible(true);
    }
    IDrawing* lit = findDrawing(showWhyLitName);
    if (whyText.empty() && !(lit && lit->isVisible())) {
        findDrawing(showWhyName)->setVisible(true);
    }
    IDrawing* shareLit = findDrawing(shareLitName);
    if (context->shareLine() && !(shareLit && shareLit->isVisible())) {
        findDrawing(shareName)->setVisible(true);
    }
}

}  // namespace kelvo
