#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <allegro5/allegro.h>

#include "app/DrawingFactory.h"
#include "app/GameFonts.h"
#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/GameWindow.h"
#include "app/LoopTimers.h"
#include "app/ScreenSwitch.h"
#include "app/WindowSettings.h"
#include "draw/FrameRecord.h"
#include "play/CraneAnimation.h"
#include "records/RecordsFile.h"
#include "screens/IContext.h"

namespace kelvo {

class IClock;

// The application: it starts the game, runs its loop and shuts it down, and
// it is the context through which the screens reach the rest. It owns the
// window, the event queue, the timers and the fonts; the drawings, the sound
// and the screens have classes of their own, and the game under way, its
// puzzle and the records live in its session, which the screens read and
// act on only through the context.
class KelvoGUI final : public IContext, private GameSession::Stage {
public:
    // The drawing timer ticks once for every step of the play screen's animation.
    static constexpr double frameRate = CraneAnimation::stepsPerSecond;
    // A frame held up longer than this (a stalled machine, a laptop woken
    // from sleep) catches up on this many steps, about 0.1 s of them, and
    // drops the rest, so that nothing leaps across the scene.
    static constexpr int maxStepsPerFrame = 12;

    KelvoGUI();
    ~KelvoGUI() override;

    void toggleMusic() override;
    std::string toggleFocusName(const std::string& name) override;
    IDrawing* getDrawing(const std::string& name) override;
    void playSound(int id) override;
    ALLEGRO_FONT* getFont() override { return fonts.clockFont(); }
    ALLEGRO_FONT* getRecordsFont() override { return fonts.recordsFont(); }
    void showScreen(int id) override;
    void setMusic(int id) override;
    Screen* getScreen(int id) override;
    bool isPaused() const override { return session.isPaused(); }
    std::int32_t secondsShown() const override { return session.secondsShown(); }
    const Records& getRecords() const override { return session.records(); }
    Figures::NewBests newBests() const override { return session.newBests(); }
    CalendarDay today() const override { return session.todayDate(); }
    void playDay() override;
    void restartScene() override { drawings.resetPlayDrawings(session.puzzle().getWagonCount()); }
    const Puzzle& getPuzzle() const override { return session.puzzle(); }
    const Level& getLevel() const override { return session.level(); }
    void chooseLevel(const Level& level) override { session.chooseLevel(level); }
    const Level& getGameLevel() const { return session.gameLevel(); }
    bool commandCrane(CraneCommand command) override { return session.commandCrane(command); }
    Yard::Arrival finishCommand() override { return session.finishCommand(); }
    void declareImpossible() override { session.declareImpossible(); }
    void finishGame() override { session.finishGame(); }
    void setBackCrane() override { session.setBackCrane(); }
    void beginReplay() override { session.beginReplay(); }
    std::optional<std::string> shareLine() const override { return session.shareLine(); }
    bool copyToClipboard(const std::string& text) override;

    // The window that init opens; a 1200x600 window unless set before.
    void setWindowSettings(const WindowSettings& settings) {
        window.setSettings(settings);
        session.setPauseOnFocusLoss(settings.pauseOnFocusLoss);
        session.chooseLevel(*settings.level);
    }
    // The window as it is now: its size when last in a window, and whether
    // it is fullscreen; and the level chosen last.
    WindowSettings getWindowSettings() const {
        WindowSettings settings = window.getSettings();
        settings.pauseOnFocusLoss = session.pausesOnFocusLoss();
        settings.level = &session.level();
        return settings;
    }
    void toggleFullscreen() { window.toggleFullscreen(); }

    // The records of earlier runs, and the file each finished game is
    // written to; without a file the records last this run only.
    void setRecords(Records kept, std::optional<RecordsFile> file) {
        session.keepRecords(std::move(kept), std::move(file));
    }
    // The second that seeds each deal's wanted order: the wall clock's,
    // unless a test fixes it to deal a chosen order.
    void setDealClock(Puzzle::Clock source) { session.setDealClock(source); }
    // The seed of the other levels' deals, drawn once per run unless a test sets it.
    void seedDeals(std::uint32_t seed) { session.seedDeals(seed); }
    // Every game of this run deals one order: the one given, or the day's.
    void dealGiven(std::vector<std::int32_t> order) { session.dealGiven(std::move(order)); }
    void dealDay(const CalendarDay& day) { session.dealDay(day); }
    // The second whose UTC date is today: the wall clock's, unless a test sets it.
    void setTodayClock(Puzzle::Clock source) { session.setTodayClock(source); }
    // The time games are played by: the steady clock and the play timer,
    // unless a test keeps the time itself. Set before init.
    void setClock(IClock* source) {
        clock = source;
        session.setClock(source);
        sound.setClock(source);
        timers.setClock(source);
    }

    void init();
    void runOnce();
    void shutdown();
    [[noreturn]] void fatal(const std::string& message, int code);
    int getExitCode() const { return exitCode; }
    // Frames drawn into the window so far. A frame that would show what the
    // window shows already is not drawn.
    std::uint64_t getFramesDrawn() const { return framesDrawn; }
    // Draws a frame on every drawing tick, changed or not, as the game once
    // did; the benchmark measures the game against that.
    void setDrawEveryTick(bool everyTick) { drawEveryTick = everyTick; }

    // The parts of one loop iteration: react to an event, then redraw if due.
    void dispatch(const ALLEGRO_EVENT& event);
    void redrawIfDue();

    DrawingFactory& getDrawings() { return drawings; }
    // Puts a registered drawing on a screen, making the screen if need be.
    void placeDrawing(const std::string& name, int screenId, bool visible);

    ScreenSwitch& getScreens() { return screenSwitch; }
    Screen* getCurrentScreen() const { return screenSwitch.current(); }
    const GameSession& getSession() const { return session; }
    int getStartStep() const { return session.startStep(); }
    int getMusicId() const { return sound.getMusicId(); }
    bool isSoundOn() const { return sound.isOn(); }
    bool isMusicPlaying() const { return sound.isMusicPlaying(); }
    ALLEGRO_DISPLAY* getDisplay() const { return window.getDisplay(); }
    ALLEGRO_TIMER* getDrawTimer() const { return drawTimer; }
    ALLEGRO_TIMER* getPlayTimer() const { return playTimer; }
    ALLEGRO_TIMER* getAnimTimer() const { return animTimer; }
    ALLEGRO_EVENT_QUEUE* getEventQueue() const { return eventQueue; }

private:
    void layOutScreens();
    void showDuringStart(int screenId) override;
    void pauseChanged() override;
    void leaveForMenu();
    static bool asksToQuit(const ALLEGRO_EVENT& event);
    void quit();
    void showSoundSwitch();
    bool frameChanged();
    void takeDueSteps();
    void followTimers();
    void followPointer();
    void settleHover(const ALLEGRO_EVENT& movement);

    int exitCode = 0;
    GameWindow window;
    ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;
    ALLEGRO_TIMER* drawTimer = nullptr;
    ALLEGRO_TIMER* playTimer = nullptr;
    ALLEGRO_TIMER* animTimer = nullptr;
    GameFonts fonts;
    // Drawing ticks taken and not yet stepped, each one step of the game,
    // and whether steps were taken since the last frame.
    int stepsDue = 1;
    bool steppedSinceFrame = false;
    DrawingFactory drawings{[this](const std::string& message, int code) { fatal(message, code); }};
    GameSession session{*this, *this, drawings};
    GameSound sound{session};
    ScreenSwitch screenSwitch{*this, session, sound};
    IClock* clock = nullptr;
    // The steady clock and the play timer, made at start-up unless a test
    // set a clock of its own.
    std::unique_ptr<IClock> timerClock;

    // What the window shows, set against each frame that falls due.
    FrameRecord shownFrame;
    FrameRecord dueFrame;
    bool shownGameOver = false;
    // An event other than a drawing tick came since the last frame: a key,
    // the pointer, the window, a tick of the clock or of the start sequence.
    bool eventSinceFrame = false;
    bool drawEveryTick = false;
    std::uint64_t framesDrawn = 0;

    LoopTimers timers;
    // Set while a frame is made, and whether it asked for a sound.
    bool inFrame = false;
    bool soundAsked = false;
};

}  // namespace kelvo
