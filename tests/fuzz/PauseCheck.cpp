/*
 * Compares the game before and after each event and redraw, to see that a pause begins and ends on
 * the right events and that the yard, the clock, the music and the drawn frames hold still in
 * between. The state before an event must be taken just before the game handles it, since the
 * check afterwards judges against it. When a pause begins, one scene is kept as the reference, and
 * later events and frames are compared with that one rather than with the one before, so a slow
 * drift shows as well. The sound counts pass from each check to the next.
 */
#include "fuzz/PauseCheck.h"

#include <initializer_list>

#include "app/KelvoGUI.h"
#include "draw/ComposedDrawing.h"
#include "fuzz/MotionCheck.h"
#include "play/PlayScreen.h"
#include "play/YardPlaces.h"
#include "screens/ScreenId.h"
#include "support/WagonNumbers.h"

namespace kelvo::test {

namespace {

const char* const craneName = "craneComposing";
// The start sequence's last step, and the one that means none runs.
constexpr int lastStartStep = 11;
constexpr int noStartSequence = 12;

bool isKeyDown(const ALLEGRO_EVENT& event, std::initializer_list<int> keys) {
    if (event.type != ALLEGRO_EVENT_KEY_DOWN) {
        return false;
    }
    for (int key : keys) {
        if (event.keyboard.keycode == key) return true;
    }
    return false;
}

// The Pause key coming up is a press of its own: on X the library holds
// the key down from one press to the next.
bool isPauseKey(const ALLEGRO_EVENT& event) {
    return isKeyDown(event, {ALLEGRO_KEY_P, ALLEGRO_KEY_PAUSE}) ||
           (event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == ALLEGRO_KEY_PAUSE);
}

bool pauses(const ALLEGRO_EVENT& event) {
    return isPauseKey(event) || event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
}

// The focus coming back is not among these, so a game that lost it must stay paused until a key or
// a press.
bool playsOn(const ALLEGRO_EVENT& event) {
    return isPauseKey(event) || isKeyDown(event, {ALLEGRO_KEY_SPACE}) ||
           event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN;
}

// Escape acts as it comes up, not as it goes down. It ends a pause as well, but by leaving, so it
// stands apart from the events that play on.
bool leaves(const ALLEGRO_EVENT& event) {
    return event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE;
}

// The window may have lost its frame.
bool asksForFrame(const ALLEGRO_EVENT& event) {
    return event.type == ALLEGRO_EVENT_DISPLAY_EXPOSE || event.type == ALLEGRO_EVENT_DISPLAY_RESIZE ||
           event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_IN;
}

std::string numbers(const std::vector<int>& list) {
    std::string text = "[";
    for (int n : list) {
        // The opening bracket alone makes the size 1, so a space goes in only from the second
        // number on: 3 and 1 give "[3 1]", an empty list "[]".
        text += (text.size() > 1 ? " " : "") + std::to_string(n);
    }
    return text + "]";
}

std::string at(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

PauseCheck::PauseCheck(KelvoGUI& gui) : gui(gui) {}

PauseCheck::Scene PauseCheck::scene() const {
    const Puzzle& puzzle = gui.getPuzzle();
    const auto* play = static_cast<const PlayScreen*>(gui.getScreen(playScreen));
    auto* crane = static_cast<ComposedDrawing*>(gui.getDrawing(craneName));
    Scene now;
    now.incoming = wagonNumbers(puzzle.incomingList());
    now.siding = wagonNumbers(puzzle.sidingList());
    now.outgoing = wagonNumbers(puzzle.outgoingList());
    // The held wagon is asked for only while there is one; -1 stands for none, so that taking or
    // dropping a wagon shows as a change.
    now.held = puzzle.isHolding() ? puzzle.heldWagon().number() : -1;
    now.seconds = gui.secondsShown();
    now.gameOver = puzzle.isGameOver();
    now.won = puzzle.isWon();
    const YardPlaces& train = YardPlaces::forTrain(puzzle.getWagonCount());
    for (int i = 0; i < puzzle.getWagonCount(); ++i) {
        IDrawing* wagon = gui.getDrawing(train.wagonName(i));
        // A wagon without a drawing gets (-1, -1), so one that loses its drawing during a pause is
        // reported as having moved.
        now.wagons.push_back(wagon ? wagon->getPosition() : Point(-1, -1));
    }
    now.crane = crane->getPosition();
    now.craneCarries = crane->getSecond() != nullptr;
    now.animation = static_cast<int>(play->getAnimation());
    now.sidingCount = puzzle.yard().standingOnSiding();
    now.cranePosition = play->getCranePosition();
    now.craneLowered = play->isCraneLowered();
    return now;
}

// What differs between two scenes, part by part; empty when nothing does.
std::string PauseCheck::changes(const Scene& from, const Scene& to) {
    std::string text;
    // Joins the parts that differ with semicolons, such as "the siding went from [] to [3]; the
    // clock went from 41 to 42". The callers take an empty text to mean that nothing changed.
    const auto note = [&text](bool differ, const std::string& what, const std::string& was, const std::string& is) {
        if (differ) text += (text.empty() ? "" : "; ") + what + " went from " + was + " to " + is;
    };
    note(from.incoming != to.incoming, "the incoming track", numbers(from.incoming), numbers(to.incoming));
    note(from.siding != to.siding, "the siding", numbers(from.siding), numbers(to.siding));
    note(from.outgoing != to.outgoing, "the outgoing train", numbers(from.outgoing), numbers(to.outgoing));
    note(from.held != to.held, "the held wagon", std::to_string(from.held), std::to_string(to.held));
    note(from.seconds != to.seconds, "the clock", std::to_string(from.seconds), std::to_string(to.seconds));
    note(from.gameOver != to.gameOver, "game over", std::to_string(from.gameOver), std::to_string(to.gameOver));
    note(from.won != to.won, "won", std::to_string(from.won), std::to_string(to.won));
    // Stops at the end of the shorter list, so neither is read past its end. The message counts
    // from 1, so index 0 is wagon 1.
    for (std::size_t i = 0; i < from.wagons.size() && i < to.wagons.size(); ++i) {
        note(from.wagons[i] != to.wagons[i], "wagon " + std::to_string(i + 1), at(from.wagons[i]), at(to.wagons[i]));
    }
    note(from.crane != to.crane, "the crane", at(from.crane), at(to.crane));
    note(from.craneCarries != to.craneCarries, "the crane carrying", std::to_string(from.craneCarries),
         std::to_string(to.craneCarries));
    note(from.animation != to.animation, "the animation", std::to_string(from.animation), std::to_string(to.animation));
    note(from.sidingCount != to.sidingCount, "the siding count", std::to_string(from.sidingCount),
         std::to_string(to.sidingCount));
    note(from.cranePosition != to.cranePosition, "the crane's station", std::to_string(from.cranePosition),
         std::to_string(to.cranePosition));
    note(from.craneLowered != to.craneLowered, "the crane lowered", std::to_string(from.craneLowered),
         std::to_string(to.craneLowered));
    return text;
}

std::string PauseCheck::describe(const ALLEGRO_EVENT& event) const {
    switch (event.type) {
        case ALLEGRO_EVENT_TIMER:
            // The timers share one event type and are told apart by their source; whatever is
            // neither the play timer nor the animation timer is called a drawing tick.
            return event.timer.source == gui.getPlayTimer()   ? "a tick of the play timer"
                   : event.timer.source == gui.getAnimTimer() ? "an animation tick"
                                                              : "a drawing tick";
        case ALLEGRO_EVENT_KEY_DOWN:
            return "the key down of key code " + std::to_string(event.keyboard.keycode);
        case ALLEGRO_EVENT_KEY_UP:
            return "the key up of key code " + std::to_string(event.keyboard.keycode);
        case ALLEGRO_EVENT_KEY_CHAR:
            return "the character of key code " + std::to_string(event.keyboard.keycode);
        case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
            return "a press";
        case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
            return "the loss of the focus";
        case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
            return "the focus coming back";
        default:
            return "an event of type " + std::to_string(event.type);
    }
}

// A game under way: its start sequence over, not yet over, and shown. A
// replay after the verdict is no game.
bool PauseCheck::pausable() const {
    return !gui.isPaused() && gui.getCurrentScreen() == gui.getScreen(playScreen) &&
           gui.getStartStep() == noStartSequence && !gui.getPuzzle().isGameOver() && !gui.getPuzzle().isReplay();
}

bool PauseCheck::fullscreen() const {
    return (al_get_display_flags(gui.getDisplay()) & ALLEGRO_FULLSCREEN_WINDOW) != 0;
}

void PauseCheck::beforeEvent() {
    wasPaused = gui.isPaused();
    wasMoving = MotionCheck::somethingMoves(gui);
    wasPausable = pausable();
    wasFullscreen = fullscreen();
    startStepBefore = gui.getStartStep();
    soundBefore = SoundLog::now();
    // The scene is needed only if this event begins a pause, which it can't do when one already
    // holds.
    if (!wasPaused) {
        sceneBefore = scene();
    }
}

void PauseCheck::afterEvent(const ALLEGRO_EVENT& event, Violations& found) {
    // The focus is brought up to date first, because the key check below asks whether a game began
    // while the window was without it.
    if (event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_OUT || event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_IN) {
        windowFocused = event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_IN;
    }
    followWindow(event);
    checkKeys(event, found);
    const bool paused = gui.isPaused();
    if (!wasPaused && paused) {
        holding = true;
        // The game takes the steps it was due before it handles the event
        // that pauses it, so a move on its way makes them first; the pace
        // check judges those.
        still = wasMoving ? scene() : sceneBefore;
        // The first frame of a pause has to show the card, so it is allowed though the window asks
        // for none.
        cardDue = true;
    }
    // A pause that has just begun is compared at once. If nothing was moving, the reference is the
    // scene before the event, so a change made by the pausing event itself is caught.
    if (holding) {
        if (paused) {
            checkStill("while the game was paused (" + describe(event) + ")", found);
        } else if (gui.getCurrentScreen() == gui.getScreen(playScreen)) {
            // The event that ends the pause must leave the scene as it was too. If it led to
            // another screen, there is nothing left to compare.
            checkStill("as the game played on (" + describe(event) + ")", found);
        }
    }
    // Let go only after the comparison above, or the event that ends the pause would go unjudged.
    if (!paused) {
        holding = false;
        cardDue = false;
    }
    checkSound(&event, found);
    soundBefore = SoundLog::now();
}

void PauseCheck::afterRedraw(Violations& found) {
    // No event lies between here and the check, so both states are set alike and the sound check
    // can't take a frame for the end of a pause.
    wasPaused = gui.isPaused();
    if (holding) {
        checkStill("in a frame of the pause", found);
    }
    checkFrame(found);
    checkSound(nullptr, found);
    soundBefore = SoundLog::now();
}

void PauseCheck::checkKeys(const ALLEGRO_EVENT& event, Violations& found) const {
    const bool paused = gui.isPaused();
    // The step going from 11 to 12 on the play screen is the moment a game begins.
    const bool begun = startStepBefore == lastStartStep && gui.getStartStep() == noStartSequence &&
                       gui.getCurrentScreen() == gui.getScreen(playScreen);
    // A game that begins while the window is out of focus must start paused, though no pausing
    // event comes with it.
    const bool begunAway = begun && !windowFocused;
    // P in a running game makes this true, and P again makes it false, as the pause then ends. A
    // timer tick changes nothing: it keeps a paused game paused and a running one running.
    const bool expected = wasPaused ? !(playsOn(event) || leaves(event)) : (wasPausable && pauses(event)) || begunAway;
    if (paused != expected) {
        found.push_back({"pause-keys", "after " + describe(event) + " the game is " +
                                           (paused ? "paused" : "not paused") + ", it was " +
                                           (wasPaused ? "paused" : wasPausable ? "under way" : "not under way") +
                                           (windowFocused ? "" : ", with the window out of focus")});
    }
    // Judged apart from the event: even a pause that was rightly begun must not outlast its game
    // or show on another screen.
    if (paused && !(gui.getCurrentScreen() == gui.getScreen(playScreen) && gui.getStartStep() == noStartSequence &&
                    !gui.getPuzzle().isGameOver() && !gui.getPuzzle().isReplay())) {
        found.push_back({"pause-keys", "paused with no game under way, start step " +
                                           std::to_string(gui.getStartStep()) + ", game over " +
                                           std::to_string(gui.getPuzzle().isGameOver())});
    }
}

void PauseCheck::checkStill(const std::string& when, Violations& found) const {
    const std::string changed = changes(still, scene());
    if (!changed.empty()) {
        found.push_back({"pause-still", when + ": " + changed});
    }
}

// An event is given for the pause's events, none for its frames.
void PauseCheck::checkSound(const ALLEGRO_EVENT* event, Violations& found) const {
    const SoundLog now = SoundLog::now();
    const bool paused = gui.isPaused();
    const bool resumed = wasPaused && !paused;
    const std::string during = event ? "on " + describe(*event) : std::string("in a frame");
    // Effects are barred on the events that begin and end a pause as well as within it, since
    // either state is enough.
    if ((wasPaused || paused) && now.effects != soundBefore.effects) {
        found.push_back({"pause-sound", "an effect started " + during + " of a pause"});
    }
    // The music may start on the event that ends the pause, and on no other.
    if ((wasPaused || paused) && !resumed && now.loops != soundBefore.loops) {
        found.push_back({"pause-sound", "the music started " + during + " of a pause"});
    }
    if (paused && gui.isMusicPlaying()) {
        found.push_back({"pause-sound", "the music plays on in a pause"});
    }
    // Leaving the game counts as an end of the pause here too. With the sound switched off no
    // start is asked for.
    if (resumed && gui.isSoundOn() && now.loops == soundBefore.loops) {
        found.push_back({"pause-sound", "the sound is on, but the music did not start again " + during});
    }
}

void PauseCheck::checkFrame(Violations& found) {
    const std::uint64_t frames = gui.getFramesDrawn();
    // Without a new frame the reasons for one stay pending, so they still hold when it is drawn
    // later.
    if (frames == shown.frames) {
        return;
    }
    ALLEGRO_DISPLAY* display = gui.getDisplay();
    const Shown now{frames, al_get_display_width(display), al_get_display_height(display)};
    // A new size is reason enough for a frame, even if no event has told of it yet.
    const bool resized = now.width != shown.width || now.height != shown.height;
    if (gui.isPaused() && !cardDue && !windowAsked && !resized) {
        found.push_back({"pause-frame", "frame " + std::to_string(frames) +
                                            " was drawn in a pause, after the card, with the window asking for none"});
    }
    // Each new frame uses up the reasons, in a pause or not. If frame 120 shows the card, a frame
    // 121 in the same pause needs a reason of its own.
    shown = now;
    cardDue = false;
    windowAsked = false;
}

void PauseCheck::followWindow(const ALLEGRO_EVENT& event) {
    // Going to or from fullscreen during the event counts as asking for a frame, whatever the
    // event was. The flag stays set until a new frame is seen.
    if (asksForFrame(event) || fullscreen() != wasFullscreen) {
        windowAsked = true;
    }
}

}  // namespace kelvo::test
