#include "app/KelvoGUI.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>

#include <allegro5/allegro_image.h>

#include "app/Layout.h"
#include "app/TimerClock.h"
#include "assets/DataArchive.h"
#include "draw/Drawing.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

const char* const soundOnName = "soundN";
const char* const soundOffName = "soundF";

GameClock::Span secondsSpan(double seconds) {
    return std::chrono::duration_cast<GameClock::Span>(std::chrono::duration<double>(seconds));
}

}  // namespace

KelvoGUI::KelvoGUI() = default;

KelvoGUI::~KelvoGUI() = default;

std::string KelvoGUI::toggleFocusName(const std::string& name) { return twinName(name); }

IDrawing* KelvoGUI::getDrawing(const std::string& name) { return drawings.find(name); }

Screen* KelvoGUI::getScreen(int id) { return screenSwitch.get(id); }

void KelvoGUI::showScreen(int id) { screenSwitch.show(id); }

void KelvoGUI::toggleMusic() { sound.toggle(); }

void KelvoGUI::playDay() {
    session.playDayNext();
    showScreen(playScreen);
}

bool KelvoGUI::copyToClipboard(const std::string& text) {
    ALLEGRO_DISPLAY* display = window.getDisplay();
    return display && al_set_clipboard_text(display, text.c_str());
}

void KelvoGUI::setMusic(int id) { sound.setMusic(id); }

void KelvoGUI::playSound(int id) {
    if (sound.playEffect(id)) {
        soundAsked = soundAsked || inFrame;
    }
}

void KelvoGUI::runOnce() {
    ALLEGRO_EVENT event;
    al_wait_for_event(eventQueue, &event);
    dispatch(event);
    redrawIfDue();
}

// The game looks at its clock first, so that no move of this event comes
// after the time is up. The steps of the drawing ticks that came before the
// event are taken before it, so that a move it starts goes on only with the
// ticks that come after it, however long the flip kept it waiting. The
// session decides what the event does to the game, the application what it
// does to the window, the sound and the way back to the menu; an event that
// switched screens goes on to the new screen. A window that changed since
// the last event, saying so or not, moves the pointer in the picture before
// this event is judged.
void KelvoGUI::dispatch(const ALLEGRO_EVENT& event) {
    session.follow();
    if (asksToQuit(event)) {
        quit();
        return;
    }
    const bool drawingTick = event.type == ALLEGRO_EVENT_TIMER && event.timer.source == drawTimer;
    if (!drawingTick) {
        takeDueSteps();
    }
    followPointer();
    window.handle(event);
    bool handledHere = session.handle(event);
    eventSinceFrame = eventSinceFrame || !drawingTick;
    switch (event.type) {
        case ALLEGRO_EVENT_TIMER:
            if (drawingTick) {
                stepsDue = std::min(stepsDue + 1, maxStepsPerFrame);
            } else if (event.timer.source == animTimer) {
                session.animationTick();
            } else if (event.timer.source == playTimer) {
                session.clockTick();
            }
            break;
        case ALLEGRO_EVENT_KEY_UP:
            if (event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
                leaveForMenu();
            }
            break;
        case ALLEGRO_EVENT_KEY_DOWN:
            // Sound and music go on and off anywhere.
            if (event.keyboard.keycode == ALLEGRO_KEY_M) {
                toggleMusic();
                showSoundSwitch();
                handledHere = true;
            }
            break;
        default:
            break;
    }
    const ALLEGRO_EVENT inPicture = window.toPicture(event);
    if (inPicture.type == ALLEGRO_EVENT_MOUSE_AXES) {
        settleHover(inPicture);
    } else if (!handledHere) {
        getCurrentScreen()->handleEvent(inPicture);
    }
    followPointer();
    session.follow();
    followTimers();
    sound.follow();
}

// The window's close button, and Ctrl+Q for a fullscreen window that has
// none. The library gives the modifiers only with the key's character. A
// repeated character quits as well: the first one has ended the loop
// already, unless the game missed it.
bool KelvoGUI::asksToQuit(const ALLEGRO_EVENT& event) {
    if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
        return true;
    }
    return event.type == ALLEGRO_EVENT_KEY_CHAR && event.keyboard.keycode == ALLEGRO_KEY_Q &&
           (event.keyboard.modifiers & ALLEGRO_KEYMOD_CTRL);
}

// The loop ends after this event, and the screen does not hear of it. A game
// under way was left, as it is when the player goes back to the menu.
void KelvoGUI::quit() {
    exitCode = 1;
    session.leave();
}

void KelvoGUI::showDuringStart(int screenId) { screenSwitch.showDuringStart(screenId); }

void KelvoGUI::pauseChanged() { sound.updateMusic(); }

// Both pictures of the sound switch stand on every screen that has one, so
// showing the right one here shows it everywhere.
void KelvoGUI::showSoundSwitch() {
    getDrawing(soundOnName)->setVisible(sound.isOn());
    getDrawing(soundOffName)->setVisible(!sound.isOn());
    getCurrentScreen()->followFocus();
}

// A screen's walk ends at the first twin it swaps for a pointer movement,
// and the buttons after it keep the hover flags of the last movement that
// reached them. A press is judged by those flags, so a pointer that jumped
// from Start onto About would start a game. The movement is therefore
// handed on until it swaps nothing more.
void KelvoGUI::settleHover(const ALLEGRO_EVENT& movement) {
    for (std::size_t swaps = 0; swaps <= getCurrentScreen()->drawings().size(); ++swaps) {
        if (!getCurrentScreen()->handleEvent(movement)) {
            break;
        }
    }
}

void KelvoGUI::followPointer() {
    if (const std::optional<ALLEGRO_EVENT> moved = window.pointerAfterChange()) {
        settleHover(*moved);
    }
}

// Ticks that come while events wait, or while a flip waits for the screen,
// are drawn as one frame, but each steps the game once: its pace is the
// timer's, whatever the screen. A frame that would show what the window
// shows already is not drawn, so a still screen costs next to nothing. What
// an event changes is drawn as soon as no event waits, not at the next
// tick; only the ticks step the game on, so nothing moves faster for it.
void KelvoGUI::redrawIfDue() {
    const bool tick = stepsDue > 0 || steppedSinceFrame;
    if (!(tick || eventSinceFrame) || !al_is_event_queue_empty(eventQueue)) {
        return;
    }
    eventSinceFrame = false;
    followPointer();
    inFrame = true;
    soundAsked = false;
    takeDueSteps();
    steppedSinceFrame = false;
    const bool drawNow = drawEveryTick ? tick : frameChanged();
    if (drawNow) {
        window.beginFrame(drawings.pictures());
        getCurrentScreen()->draw();
        window.endFrame();
        ++framesDrawn;
    } else if (tick) {
        getCurrentScreen()->endFrame();
    }
    inFrame = false;
    // A frame that was not drawn and did not end leaves the timers as they
    // were. A frame that asked for a sound, as the verdict's train does on
    // every frame, comes again as soon as that sound can be heard again.
    if (drawNow || tick) {
        std::optional<GameClock::Moment> soundAgain;
        if (soundAsked) {
            soundAgain = std::max(sound.effectEnds(), clock->now() + secondsSpan(1.0 / frameRate));
        }
        timers.frameMade(drawNow, soundAgain);
    }
    followTimers();
}

void KelvoGUI::takeDueSteps() {
    steppedSinceFrame = steppedSinceFrame || stepsDue > 0;
    for (; stepsDue > 0; --stepsDue) {
        getCurrentScreen()->update();
        session.follow();
    }
}

// What starts to move takes its first step at once, then one on every tick.
void KelvoGUI::followTimers() {
    if (timers.follow(session.inStartSequence(), getCurrentScreen()->isMoving(), drawEveryTick)) {
        stepsDue = std::max(stepsDue, 1);
    }
}

// The frame now due is recorded as the screen paints it and set against
// the one on show. The window's size decides where the picture lands, and
// a window uncovered, resized, switched or given back the focus may have
// lost it. The verdict is made visible by the frame drawn as the game
// ends, as it always was, so a frame that is not drawn never changes what
// the next one shows.
bool KelvoGUI::frameChanged() {
    dueFrame.reset();
    getCurrentScreen()->paint(dueFrame);
    const bool gameOver = getPuzzle().isGameOver();
    const bool changed = window.lostFrame() || dueFrame != shownFrame || gameOver != shownGameOver;
    if (changed) {
        std::swap(shownFrame, dueFrame);
        shownGameOver = gameOver;
    }
    return changed;
}

// Escape leaves whatever is shown for the menu, and a game under way with it.
void KelvoGUI::leaveForMenu() { showScreen(menuScreen); }

// ---- start-up, shutdown and failures ----

void KelvoGUI::init() {
    if (!al_init()) fatal("failed to initialize allegro!\n", 1);
    mountDataArchive();
    if (!al_install_keyboard()) fatal("failed to initialize the keyboard!\n", 3);
    if (!al_install_mouse()) fatal("failed to initialize the mouse!\n", 3);
    if (!(drawTimer = al_create_timer(1.0 / frameRate))) fatal("failed to create timerDrawing!\n", 4);
    if (!(playTimer = al_create_timer(1.0))) fatal("failed to create timerPlaying!\n", 4);
    if (!(animTimer = al_create_timer(10.0 / frameRate))) fatal("failed to create timerAnimation!\n", 4);
    if (!clock) {
        timerClock = std::make_unique<TimerClock>(playTimer, drawTimer, animTimer, 1.0 / frameRate);
        setClock(timerClock.get());
    }
    if (!window.open()) fatal("failed to create display!\n", 1);
    if (const char* failure = fonts.open()) fatal(failure, 3);
    if (const char* failure = sound.open()) fatal(failure, 5);
    if (!al_init_image_addon()) fatal("failed to initialize image addon!", 2);
    layOutScreens();
    if (!(eventQueue = al_create_event_queue())) fatal("failed to create _eventQueue!\n", 1);
    ALLEGRO_DISPLAY* display = window.getDisplay();
    al_set_window_title(display, "Movra");
    al_set_display_icon(display, static_cast<Drawing*>(getDrawing("icon"))->getBitmap());

    al_register_event_source(eventQueue, al_get_display_event_source(display));
    al_register_event_source(eventQueue, al_get_timer_event_source(drawTimer));
    al_register_event_source(eventQueue, al_get_timer_event_source(playTimer));
    al_register_event_source(eventQueue, al_get_timer_event_source(animTimer));
    al_register_event_source(eventQueue, al_get_keyboard_event_source());
    al_register_event_source(eventQueue, al_get_mouse_event_source());

    al_set_target_bitmap(al_get_backbuffer(display));
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();

    showScreen(menuScreen);
    setMusic(menuMusic);
    toggleMusic();
    exitCode = 0;
    // Every source is registered before the timers start, so no tick is
    // lost. The menu is drawn at once, not at the drawing timer's first
    // tick; the play timer wakes the loop only for a game's clock, and the
    // animation timer only in a start sequence.
    followTimers();
    redrawIfDue();
}

void KelvoGUI::layOutScreens() {
    drawings.loadLayout(startLayout(),
                        [this](const std::string& name, int screenId, bool visible) {
                            placeDrawing(name, screenId, visible);
                        });
}

void KelvoGUI::placeDrawing(const std::string& name, int screenId, bool visible) {
    if (IDrawing* drawing = getDrawing(name)) {
        getScreen(screenId)->addDrawing(name, drawing, visible);
    }
}

// Works on a partly started application too: whatever exists is released.
void KelvoGUI::shutdown() {
    for (ALLEGRO_TIMER* timer : {drawTimer, playTimer, animTimer}) {
        if (timer) al_destroy_timer(timer);
    }
    window.close();
    if (eventQueue) al_destroy_event_queue(eventQueue);
    sound.close();
    fonts.close();
    drawings.release();
    screenSwitch.clear();
}

void KelvoGUI::fatal(const std::string& message, int code) {
    std::fputs(message.c_str(), stderr);
    exitCode = code;
    shutdown();
    throw std::runtime_error(message);
}

}  // namespace kelvo
