/*
 * Compares the game before and after an event and adds a violation to the caller's list for each
 * broken rule. beforeEvent has to run just before the event is handled: it follows the pointer and
 * stores a snapshot in before, from which afterEvent or afterWindowEvent tells what the event did.
 * Both pass through checkState, which judges the game as it stands and also runs after a redraw.
 * Rules on focus, train, clock, pause, motion and pace are left to helper members; pictures,
 * pages, the start sequence and replays are judged here. A violation does not keep the later
 * checks from running.
 */
#include "fuzz/InvariantChecker.h"

#include "app/KelvoGUI.h"
#include "draw/IDrawing.h"
#include "play/PlayScreen.h"
#include "puzzle/GameClock.h"
#include "screens/HowToPlayScreen.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"

namespace kelvo::test {

namespace {

// The cast is unchecked, so the screen registered under playScreen has to be a PlayScreen.
PlayScreen* playScreenOf(KelvoGUI& gui) { return static_cast<PlayScreen*>(gui.getScreen(playScreen)); }

// Pairs of which exactly one picture shows wherever a screen holds either.
const std::pair<const char*, const char*> twinPairs[] = {
    {"startF", "startN"},       {"howToPlayF", "howToPlayN"}, {"aboutF", "aboutN"}, {"dayF", "dayN"},
    {"impossibleF", "impossibleN"}, {"soundN", "soundF"},     {"light1F", "light1N"},
    {"light2F", "light2N"},
};

// How far a lit picture stands out of its button on every side.
constexpr int litMargin = 6;

const char* const soundOnPicture = "soundN";
const char* const soundOffPicture = "soundF";
const char* const pagesPicture = "howPlayFull";
// The pages lie side by side in one picture, which moves left by this much per page: page 0 stands
// at x 0, page 1 at x -1200.
constexpr int pageWidth = 1200;
constexpr int lastPage = HowToPlayScreen::pages - 1;

// The start steps: 1 to 9 on the transition screen, 10 the flash of the
// play screen, 11 the transition screen again, 12 no start sequence.
constexpr int flashStep = 10;
constexpr int lastStartStep = 11;
constexpr int noStartSequence = 12;

// A name the screen does not hold counts as not showing, so callers need not test for the drawing
// first.
bool shows(const Screen* screen, const std::string& name) {
    IDrawing* drawing = screen->findDrawing(name);
    return drawing && drawing->isVisible();
}

}  // namespace

// Inside the initialisers, the bracketed clock is the ManualClock parameter, which hides the
// member of the same name; the clock, motion and pace checks are all given that one.
InvariantChecker::InvariantChecker(KelvoGUI& gui, const ManualClock& clock)
    : gui(gui), train(gui), pause(gui), clock(gui, clock), motion(gui, clock), pace(gui, clock) {}

// The application judges the pointer anew where the window's change put
// it, so that place counts as seen, as a movement's place does.
void InvariantChecker::beforeEvent(const ALLEGRO_EVENT& event) {
    const Screen* screen = gui.getCurrentScreen();
    const WindowMapping now = WindowMapping::of(gui.getDisplay());
    // The mapping is remembered between events, so a change made since the last event is noticed
    // here, before the new event is judged against it.
    if (now != window) {
        window = now;
        pointers.record(screen, pointer.place(window));
    }
    // Has to come before the record below, so that a movement is recorded at the place it leads to
    // and not at the one it left.
    pointer.beforeEvent(screen, event, window);
    if (event.type == ALLEGRO_EVENT_MOUSE_AXES) {
        pointers.record(screen, pointer.place(window));
    }
    before.screen = screen;
    before.soundOn = gui.isSoundOn();
    // Read through the application and not the current screen, so the position is at hand
    // whichever screen shows. The picture must exist, as the result is not tested for null.
    before.pageX = gui.getDrawing(pagesPicture)->getPosition().x;
    before.gameOver = gui.getPuzzle().isGameOver();
    before.whyAsked = !playScreenOf(gui)->getWhyText().empty();
    // A press on the switch acts through the picture that showed before it; afterwards the other
    // one shows, so the old name has to be kept for actingButton.
    before.soundPicture = visibleSoundPicture(screen);
    focus.beforeEvent(screen, event);
    pause.beforeEvent();
    pace.beforeEvent(event);
}

void InvariantChecker::afterEvent(const ALLEGRO_EVENT& event, Violations& found) {
    afterAnyEvent(event, found);
    pointer.checkHighlights(gui.getCurrentScreen(), WindowMapping::of(gui.getDisplay()), found);
}

// Leaves the highlights unjudged; they are looked at again after the next event that goes through
// afterEvent.
void InvariantChecker::afterWindowEvent(const ALLEGRO_EVENT& event, Violations& found) { afterAnyEvent(event, found); }

void InvariantChecker::afterAnyEvent(const ALLEGRO_EVENT& event, Violations& found) {
    if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN) {
        checkPress(found);
    } else if (FocusCheck::isPressKey(event)) {
        focus.checkKeyPress(actingButton(), found);
    }
    // A screen change made by the animation timer's tick opens no new visit, so places the pointer
    // was seen at before the flip still count when a later press is judged.
    const bool startSequenceFlip = event.type == ALLEGRO_EVENT_TIMER && event.timer.source == gui.getAnimTimer();
    if (gui.getCurrentScreen() != before.screen) {
        focus.checkScreenChange(before.screen, gui.getCurrentScreen(), found);
        if (!startSequenceFlip) {
            pointers.newVisit();
        }
    }
    checkState(found);
    // A clock that runs in a pause changes the paused scene too; the clock's
    // own check tells the cause.
    clock.check(found);
    pause.afterEvent(event, found);
    pace.afterEvent(found);
}

void InvariantChecker::afterRedraw(Violations& found) {
    checkState(found);
    clock.check(found);
    pause.afterRedraw(found);
    pace.afterRedraw(found);
}

void InvariantChecker::checkState(Violations& found) {
    checkStillRunning(found);
    checkTwins(found);
    checkLitPictures(found);
    focus.checkFocus(gui.getCurrentScreen(), found);
    checkPages(found);
    checkStartSequence(found);
    const int id = currentScreenId();
    // A finished game is exempt. The transition screen counts as well, because the new game is
    // already set up behind it during the start sequence.
    if (!gui.getPuzzle().isGameOver() && (id == playScreen || id == transitionScreen)) {
        train.checkGame(found);
    }
    // Unlike the game check above, this one goes on after the game is over.
    if (id == playScreen) {
        train.checkCrane(found);
    }
    checkReplay(found);
    motion.check(found);
}

void InvariantChecker::checkReplay(Violations& found) {
    const bool running = playScreenOf(gui)->isReplaying();
    // The count is taken only as a replay begins, and stays the yardstick until it ends.
    if (running && !replay.running) {
        replay.records = static_cast<int>(gui.getRecords().games().size());
    }
    // The old flag is included so that the step that ends the replay is judged too: with 5 games
    // at the start, a sixth recorded by the ending itself is still reported.
    if ((running || replay.running) && static_cast<int>(gui.getRecords().games().size()) != replay.records) {
        found.push_back({"replay-records", "the records went from " + std::to_string(replay.records) + " to " +
                                               std::to_string(static_cast<int>(gui.getRecords().games().size())) + " games during a replay"});
    }
    // Applies only to the moment a replay stops with the play screen still showing; one that ends
    // by leaving that screen need not have formed the order.
    if (replay.running && !running && currentScreenId() == playScreen && !gui.getPuzzle().replayFormed()) {
        found.push_back({"replay-formed", "the replay ended without the wanted order formed"});
    }
    // Must stay last, since the tests above tell a replay's start and end by comparing with the
    // previous value.
    replay.running = running;
}

// The scripts have neither Ctrl+Q nor the window's close button, so a game
// that asks to end has taken one of their keys for a way out.
void InvariantChecker::checkStillRunning(Violations& found) {
    if (gui.getExitCode() != 0) {
        found.push_back({"still-running", "the game asked to end with exit code " +
                                              std::to_string(gui.getExitCode())});
    }
}

void InvariantChecker::checkTwins(Violations& found) {
    const Screen* screen = gui.getCurrentScreen();
    for (const auto& [first, second] : twinPairs) {
        if (!screen->hasDrawing(first) && !screen->hasDrawing(second)) {
            continue;
        }
        // Adding the two truths gives 0, 1 or 2. If the screen holds just one of the pair, that
        // one has to show.
        const int showing = shows(screen, first) + shows(screen, second);
        if (showing != 1) {
            found.push_back({"button-twins", std::to_string(showing) + " of " + first + " and " + second +
                                                 " show on screen " + std::to_string(currentScreenId())});
        }
    }
    // Testing the one picture is enough, as the pair check above already demands that the other
    // show exactly when this one does not.
    if (screen->hasDrawing(soundOnPicture) && shows(screen, soundOnPicture) != gui.isSoundOn()) {
        found.push_back({"sound-switch", std::string("the sound is ") + (gui.isSoundOn() ? "on" : "off") +
                                             " but the switch shows " + visibleSoundPicture(screen)});
    }
}

// A lit picture shows over its own button, which shows too and has the
// keyboard's focus, and stands out of it by the same margin on every side.
void InvariantChecker::checkLitPictures(Violations& found) {
    const Screen* screen = gui.getCurrentScreen();
    for (const auto& [name, lit] : screen->drawings()) {
        const std::string buttonName = buttonLitBy(name);
        if (buttonName.empty() || !lit->isVisible()) {
            continue;
        }
        IDrawing* button = screen->findDrawing(buttonName);
        // Without a visible button there is nothing to compare focus or place with, so the
        // remaining tests are skipped for this picture.
        if (!button || !button->isVisible()) {
            found.push_back({"lit-picture", name + " shows, but " + buttonName + " does not"});
            continue;
        }
        if (screen->getFocused() != buttonName) {
            found.push_back({"lit-picture", name + " shows, but the keyboard's focus is " +
                                                (screen->getFocused().empty() ? std::string("nowhere")
                                                                              : "on " + screen->getFocused())});
        }
        const Point b = button->getPosition();
        const Point l = lit->getPosition();
        // For a button at 100,200 of 80x40, the lit picture has to stand at 94,194 and measure
        // 92x52: 6 pixels off each position, 12 more in each size.
        if (l.x != b.x - litMargin || l.y != b.y - litMargin || lit->getWidth() != button->getWidth() + 2 * litMargin ||
            lit->getHeight() != button->getHeight() + 2 * litMargin) {
            found.push_back({"lit-picture", name + " at " + std::to_string(l.x) + "," + std::to_string(l.y) + ", " +
                                                std::to_string(lit->getWidth()) + "x" +
                                                std::to_string(lit->getHeight()) + " does not stand " +
                                                std::to_string(litMargin) + " pixels out of " + buttonName});
        }
    }
}

// The pages picture stands at a whole page; that page's marker is the
// current one, and the arrows lead only to pages that exist.
void InvariantChecker::checkPages(Violations& found) {
    if (currentScreenId() != howToPlayScreen) {
        return;
    }
    const Screen* screen = gui.getCurrentScreen();
    const int x = gui.getDrawing(pagesPicture)->getPosition().x;
    // The remainder of a negative x is negative or zero, so comparing with zero works: -1300
    // leaves -100 and is reported. The return keeps a position between pages from being rounded to
    // a page below.
    if (x > 0 || x < -lastPage * pageWidth || x % pageWidth != 0) {
        found.push_back({"pages", "the pages picture stands at x " + std::to_string(x)});
        return;
    }
    const int page = -x / pageWidth;
    for (int i = 0; i <= lastPage; ++i) {
        if (shows(screen, "sliderNode" + std::to_string(i) + "N") != (i == page)) {
            found.push_back({"pages", "on page " + std::to_string(page) + " the marker of page " + std::to_string(i) +
                                          (i == page ? " is not current" : " is current as well")});
        }
    }
    // The first page must hide the left arrow and the last page the right one; on a page between
    // them both have to show.
    if (shows(screen, "left") != (page > 0) || shows(screen, "right") != (page < lastPage)) {
        found.push_back({"pages", "on page " + std::to_string(page) + " the arrows show left " +
                                      std::to_string(shows(screen, "left")) + ", right " +
                                      std::to_string(shows(screen, "right"))});
    }
}

// The start sequence shows the transition screen but for the flash, and the
// clock reads the new game's full time until the game shows.
void InvariantChecker::checkStartSequence(Violations& found) {
    const int step = gui.getStartStep();
    const int id = currentScreenId();
    if (step < noStartSequence && id != (step == flashStep ? playScreen : transitionScreen)) {
        found.push_back({"start-sequence", "start step " + std::to_string(step) + " on screen " + std::to_string(id)});
    }
    if (step == noStartSequence && id == transitionScreen) {
        found.push_back({"start-sequence", "the transition screen shows with no start sequence under way"});
    }
    const int seconds = gui.secondsShown();
    // A fresh clock built for the current level supplies the full time, independent of the running
    // game's own clock.
    const int gameSeconds = GameClock(gui.getGameLevel()).gameSeconds();
    if (seconds < 0 || seconds > gameSeconds) {
        found.push_back({"clock-range", "the clock reads " + std::to_string(seconds)});
    }
    if (step <= lastStartStep && seconds != gameSeconds) {
        found.push_back({"clock-at-start", "start step " + std::to_string(step) + " with the clock at " +
                                               std::to_string(seconds) + " instead of a new game's " +
                                               std::to_string(gameSeconds)});
    }
}

void InvariantChecker::checkPress(Violations& found) {
    const std::string button = actingButton();
    if (button.empty()) {
        return;
    }
    IDrawing* acting = gui.getDrawing(button);
    // The screen from before the event is asked, because the press may already have led to another
    // one.
    if (!pointers.sawOver(before.screen, acting)) {
        found.push_back({"press-unseen", "a press acted through " + button +
                                             ", which the pointer was not seen over since the screen was entered"});
    }
    pointer.checkPress(acting, button.c_str(), WindowMapping::of(gui.getDisplay()), found);
}

// The button whose action the press had, told by its effect; none when the
// press changed nothing.
std::string InvariantChecker::actingButton() const {
    // The order of these tests matters: a screen change is settled before the pages are compared,
    // so a pages picture that moves along with it is not taken for an arrow.
    if (gui.isSoundOn() != before.soundOn) {
        return before.soundPicture;
    }
    if (gui.getCurrentScreen() != before.screen) {
        switch (currentScreenId()) {
            case menuScreen:
                return "zback";
            case transitionScreen:
                return gui.getSession().dayOfGame() ? "dayN" : "startN";
            case aboutScreen:
                return "aboutN";
            case howToPlayScreen:
                return "howToPlayN";
            default:
                return "";
        }
    }
    const int pageX = gui.getDrawing(pagesPicture)->getPosition().x;
    if (pageX != before.pageX) {
        // Going forward moves the picture left: from 0 to -1200 means the right arrow acted, from
        // -1200 to 0 the left one.
        return pageX < before.pageX ? "right" : "left";
    }
    // A press that cuts a replay short ends it, which is no claim.
    if (!before.gameOver && gui.getPuzzle().isGameOver() && !gui.getPuzzle().isReplay()) {
        return "impossibleN";
    }
    if (!before.whyAsked && !playScreenOf(gui)->getWhyText().empty()) {
        return "showWhyN";
    }
    return "";
}

std::string InvariantChecker::visibleSoundPicture(const Screen* screen) const {
    if (shows(screen, soundOnPicture)) return soundOnPicture;
    if (shows(screen, soundOffPicture)) return soundOffPicture;
    return "";
}

// Finds the number by comparing screen pointers; -1 means the current screen is not among those
// registered.
int InvariantChecker::currentScreenId() const {
    for (const auto& [id, screen] : gui.getScreens().all()) {
        if (screen == gui.getCurrentScreen()) {
            return id;
        }
    }
    return -1;
}

}  // namespace kelvo::test
