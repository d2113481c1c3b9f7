#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <allegro5/allegro.h>

#include "app/GameSetUp.h"
#include "puzzle/CalendarDay.h"
#include "puzzle/CraneCommand.h"
#include "puzzle/Dealer.h"
#include "puzzle/GameClock.h"
#include "puzzle/Level.h"
#include "puzzle/Puzzle.h"
#include "records/Records.h"
#include "records/RecordsFile.h"

namespace kelvo {

class DrawingFactory;
class IClock;
class IContext;

// One game's life, from the Start button to the return to the menu. Its
// phase alone decides what a key, a click, a tick or a change of focus does
// to the game. It owns the puzzle, the game clock, the pause and the
// records, and hands each game whose clock ran to the records as it ends,
// unless it is practice.
class GameSession {
public:
    enum class Phase {
        // The menu and its pages: no game is under way.
        NoGame,
        // The transition screen stands for eight animation ticks,
        Starting,
        // the play screen flashes for one,
        Flash,
        // and the transition screen comes back for one more.
        LastLook,
        // The clock runs and the crane takes the player's moves.
        Playing,
        // Stacked on playing: the clock stands and the paused card hides the scene.
        Paused,
        // The game is over and its clock stands where the game ended.
        Verdict,
    };

    // What a game asks of the application around it.
    class Stage {
    public:
        // The start sequence switches screens without resetting them.
        virtual void showDuringStart(int screenId) = 0;
        // A pause began or ended; the music follows.
        virtual void pauseChanged() = 0;

    protected:
        ~Stage() = default;
    };

    GameSession(IContext& context, Stage& stage, DrawingFactory& drawings)
        : context(context), stage(stage), setUp(context, drawings, game, dealer) {}

    void setClock(IClock* source) { clock = source; }
    // The second that seeds each classic deal's wanted order.
    void setDealClock(Puzzle::Clock source) { game.setClock(source); }
    // The seed of the other levels' deals, which is otherwise drawn once per run.
    void seedDeals(std::uint32_t seed) { dealer = Dealer(seed); }
    // The second whose date in UTC is today, for the order of the day.
    void setTodayClock(Puzzle::Clock source) { today = source; }
    void setPauseOnFocusLoss(bool pause) { pauseOnFocusLoss = pause; }
    // Every game of this run wants the order given, in the level of that
    // many wagons that deals every order; or the given day's order, in the
    // level chosen. Such games are practice: the records never see them.
    void dealGiven(std::vector<std::int32_t> order);
    void dealDay(const CalendarDay& day) { givenDay = day; }
    bool isPractice() const { return givenOrder.has_value() || givenDay.has_value(); }
    // The next game begun wants today's order (UTC) of the level chosen.
    // The first game of that order in the level, in this copy or any other
    // sharing the records, is the day's, kept with the day; any later one
    // is practice, and not kept at all.
    void playDayNext() {
        if (current == Phase::NoGame) dayWanted = true;
    }
    // The day whose order the game set out last wants, when it was begun
    // as the day's.
    const std::optional<CalendarDay>& dayOfGame() const { return dayGame; }
    // Today, as the order of the day knows it.
    CalendarDay todayDate() const { return CalendarDay::ofSecond(today()); }
    bool pausesOnFocusLoss() const { return pauseOnFocusLoss; }
    // The records of earlier runs, and the file each finished game is
    // written to; without a file the records last this run only.
    void keepRecords(Records earlier, std::optional<RecordsFile> file) {
        kept = std::move(earlier);
        recordsFile = std::move(file);
    }

    // A new game is set out to its own tune, and its start sequence begins.
    void begin();
    void animationTick();
    // The play timer's alarm for the clock's next second.
    void clockTick();
    // Keys, presses and the focus. True when the game took the event, which
    // then reaches no screen.
    bool handle(const ALLEGRO_EVENT& event);
    // Catches up with the clock and the puzzle, before and after every event
    // and frame: a game whose time is up, or that the player ended, gets its
    // verdict and is recorded.
    void follow();
    // Back to the menu, or quitting: a game under way ends as left, and a
    // pause with it.
    void leave();
    // Another copy of the game may have added its games to the records
    // file; the records take them in.
    void takeInOtherCopiesGames();

    Phase phase() const { return current; }
    bool isPaused() const { return current == Phase::Paused; }
    bool inStartSequence() const;
    // The start sequence's step, 1 to 11 while it runs and 12 otherwise.
    int startStep() const;
    // What the window's clock shows: the level's whole clock until it runs,
    // then the whole seconds left as the loop last looked.
    std::int32_t secondsShown() const { return shown; }
    // The play time of the game whose clock runs or ran; none before that.
    GameClock::Span played() const;
    const Puzzle& puzzle() const { return game; }
    // The level every new game is dealt in, the classic until another is chosen.
    const Level& level() const { return *chosen; }
    void chooseLevel(const Level& level) { chosen = &level; }
    // The level of the game under way, or of the last one: its clock is the
    // one shown, whatever the menu has chosen since.
    const Level& gameLevel() const { return *dealt; }
    // What the screens do to the game: the crane's commands and the end of
    // each, the impossible claim, the end of a game left, the crane set
    // back and Show why's replay.
    bool commandCrane(CraneCommand command) { return game.obey(command); }
    Yard::Arrival finishCommand() { return game.finishCommand(); }
    void declareImpossible() { game.declareImpossible(); }
    void finishGame() { game.finishGame(); }
    void setBackCrane() { game.setBackCrane(); }
    void beginReplay() { game.beginReplay(); }
    // Every finished game, this run's and the earlier ones.
    const Records& records() const { return kept; }
    // The records of its level the last game set.
    Figures::NewBests newBests() const { return setBests; }
    // At the verdict of a game of the day, or of an order given, the line
    // that tells how it went; none otherwise.
    const std::optional<std::string>& shareLine() const { return sharedLine; }

private:
    bool onKey(int keycode);
    void startClock();
    void pause();
    void resume();
    void reachVerdict(GameClock::Moment now);
    void record(GameClock::Moment now);
    void recordDay(GameResult result);
    std::optional<CalendarDay> dayPlayed() const;

    IContext& context;
    Stage& stage;
    Puzzle game;
    const Level* chosen = &classicLevel();
    // The level of the game set out last, which it is recorded in.
    const Level* dealt = &classicLevel();
    Dealer dealer;
    GameSetUp setUp;
    IClock* clock = nullptr;
    Records kept;
    std::optional<RecordsFile> recordsFile;
    Figures::NewBests setBests;
    std::optional<std::vector<std::int32_t>> givenOrder;
    const Level* givenOrderLevel = nullptr;
    std::optional<CalendarDay> givenDay;
    bool dayWanted = false;
    std::optional<CalendarDay> dayGame;
    Puzzle::Clock today = wallClock;
    std::optional<std::string> sharedLine;
    bool pauseOnFocusLoss = true;
    // Whether the window has the focus, as far as it has said.
    bool focused = true;

    Phase current = Phase::NoGame;
    int step = 0;
    GameClock gameClock;
    std::int32_t shown = gameClock.gameSeconds();

    static std::time_t wallClock() { return std::time(nullptr); }
};

}  // namespace kelvo
