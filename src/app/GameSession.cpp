#include "app/GameSession.h"

#include <iostream>

#include "app/IClock.h"
#include "puzzle/DayOrder.h"
#include "puzzle/ShareLine.h"
#include "screens/IContext.h"
#include "screens/ScreenId.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

// The start sequence's steps: eight ticks on the transition screen count
// up to the flash, and the step after the last look means none runs.
constexpr int firstStartStep = 1;
constexpr int flashStep = 9;
constexpr int flashShownStep = 10;
constexpr int lastLookStep = 11;
constexpr int noStartSequence = 12;

}  // namespace

// The clock shows the full time at once, though it runs only after the
// start sequence.
void GameSession::begin() {
    context.setMusic(gameMusic);
    context.playSound(startSound);
    if (givenOrder && !dayWanted) {
        chosen = givenOrderLevel;
    }
    dealt = chosen;
    dayGame.reset();
    if (dayWanted) {
        dayGame = todayDate();
        setUp.deal(*dealt, DayOrder::of(*dayGame, *dealt));
    } else if (givenOrder) {
        setUp.deal(*dealt, givenOrder);
    } else if (givenDay) {
        setUp.deal(*dealt, DayOrder::of(*givenDay, *dealt));
    } else {
        setUp.deal(*dealt);
    }
    gameClock = GameClock(*dealt);
    sharedLine.reset();
    current = Phase::Starting;
    step = firstStartStep;
    shown = gameClock.gameSeconds();
    dayWanted = false;
    setBests = {};
    stage.showDuringStart(transitionScreen);
}

// The order is played in the level that deals every order of as many
// wagons as it names.
void GameSession::dealGiven(std::vector<std::int32_t> order) {
    for (const Level& each : allLevels()) {
        if (each.deal == Deal::Balanced && each.wagons == static_cast<std::int32_t>(order.size())) {
            givenOrderLevel = &each;
            chosen = &each;
            givenOrder = std::move(order);
            return;
        }
    }
}

bool GameSession::inStartSequence() const {
    return current == Phase::Starting || current == Phase::Flash || current == Phase::LastLook;
}

int GameSession::startStep() const {
    switch (current) {
        case Phase::Starting:
            return step;
        case Phase::Flash:
            return flashShownStep;
        case Phase::LastLook:
            return lastLookStep;
        default:
            return noStartSequence;
    }
}

void GameSession::animationTick() {
    switch (current) {
        case Phase::Starting:
            if (step < flashStep) {
                ++step;
            } else {
                current = Phase::Flash;
                stage.showDuringStart(playScreen);
            }
            break;
        case Phase::Flash:
            current = Phase::LastLook;
            stage.showDuringStart(transitionScreen);
            break;
        case Phase::LastLook:
            stage.showDuringStart(playScreen);
            startClock();
            break;
        default:
            break;
    }
}

// The first second of play is a whole one: it starts as the play screen
// comes to stay. A player who went elsewhere during the start finds the
// game waiting.
void GameSession::startClock() {
    current = Phase::Playing;
    const GameClock::Moment now = clock->now();
    gameClock.start(now);
    shown = gameClock.secondsShown(now);
    clock->wakeAt(gameClock.nextChange(now));
    if (pauseOnFocusLoss && !focused) {
        pause();
    }
}

// The tick only wakes the loop: what the clock shows comes from the time
// played, which follow() has just read, never from counting ticks.
void GameSession::clockTick() {
    if (current == Phase::Playing) {
        clock->wakeAt(gameClock.nextChange(clock->now()));
    }
}

bool GameSession::handle(const ALLEGRO_EVENT& event) {
    switch (event.type) {
        case ALLEGRO_EVENT_KEY_DOWN:
            return onKey(event.keyboard.keycode);
        case ALLEGRO_EVENT_KEY_UP:
            // On X the library holds the Pause key down from one press to
            // the next: one press comes as the key going down, the next as
            // it coming up, and the key's own release never comes. So the
            // key coming up is a press as well.
            return event.keyboard.keycode == ALLEGRO_KEY_PAUSE && onKey(ALLEGRO_KEY_PAUSE);
        case ALLEGRO_EVENT_KEY_CHAR:
            // The play keys and I make the moves: none before the clock
            // runs, and none in a pause.
            return inStartSequence() || current == Phase::Paused;
        case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
            // A click anywhere on the paused card plays on, and does nothing
            // else; the Impossible! button waits for the clock.
            if (current == Phase::Paused) {
                resume();
                return true;
            }
            return inStartSequence();
        case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
            focused = false;
            if (pauseOnFocusLoss && current == Phase::Playing) {
                pause();
            }
            return false;
        case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
            focused = true;
            return false;
        default:
            return false;
    }
}

// The pause keys are the game's wherever the player is; Space plays on
// from a pause only, and goes to the screen otherwise.
bool GameSession::onKey(int keycode) {
    switch (keycode) {
        case ALLEGRO_KEY_P:
        case ALLEGRO_KEY_PAUSE:
            if (current == Phase::Paused) {
                resume();
            } else if (current == Phase::Playing) {
                pause();
            }
            return true;
        case ALLEGRO_KEY_SPACE:
            if (current == Phase::Paused) {
                resume();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void GameSession::pause() {
    current = Phase::Paused;
    gameClock.stop(clock->now());
    clock->stopWaking();
    stage.pauseChanged();
}

void GameSession::resume() {
    current = Phase::Playing;
    const GameClock::Moment now = clock->now();
    gameClock.resume(now);
    clock->wakeAt(gameClock.nextChange(now));
    stage.pauseChanged();
}

// A move that comes after the time is up is too late: the clock is read
// before every event, so the time runs out before any move of that event.
void GameSession::follow() {
    if (current != Phase::Playing && current != Phase::Paused) {
        return;
    }
    const GameClock::Moment now = clock->now();
    if (!game.isGameOver() && gameClock.isUp(now)) {
        game.timeUp();
    }
    shown = gameClock.secondsShown(now);
    if (game.isGameOver()) {
        reachVerdict(now);
    }
}

void GameSession::reachVerdict(GameClock::Moment now) {
    const bool wasPaused = isPaused();
    current = Phase::Verdict;
    gameClock.stop(now);
    clock->stopWaking();
    record(now);
    const std::optional<CalendarDay> day = dayPlayed();
    if (day || givenOrder) {
        sharedLine = ShareLine::of({day, level().name, game.getOutcome(), gameClock.tenthsPlayed(now),
                                    game.movesMade(), game.fewestMoves()});
    }
    if (wasPaused) {
        stage.pauseChanged();
    }
}

// A game left before its clock ran was never played, and is not kept;
// but a day's game shows its order as it starts, so one left then is the
// day's all the same, lest leaving and beginning again made a second try.
// The music is the caller's: the menu has its own, and quitting plays none.
void GameSession::leave() {
    follow();
    const bool clockRan = current == Phase::Playing || current == Phase::Paused;
    const bool dayShown = dayGame && inStartSequence();
    if ((clockRan || inStartSequence()) && !game.isGameOver()) {
        game.finishGame();
    }
    if (clockRan || dayShown) {
        const GameClock::Moment now = clock->now();
        gameClock.stop(now);
        clock->stopWaking();
        record(now);
    }
    current = Phase::NoGame;
    sharedLine.reset();
}

// The day whose order the game wanted: the day given, or today where the
// order dealt happens to be today's.
std::optional<CalendarDay> GameSession::dayPlayed() const {
    if (dayGame) {
        return dayGame;
    }
    if (givenDay) {
        return givenDay;
    }
    const CalendarDay now = todayDate();
    if (!givenOrder && game.wantedOrder() == DayOrder::of(now, level())) {
        return now;
    }
    return std::nullopt;
}

void GameSession::record(GameClock::Moment now) {
    if (isPractice()) {
        return;
    }
    GameResult result{game.getOutcome(), gameClock.tenthsPlayed(now), dealt};
    if (result.outcome == GameOutcome::Formed) {
        result.moves = game.movesMade();
        result.fewest = game.fewestMoves();
    }
    // A new best is one no copy of the game running beside this one has
    // beaten either.
    takeInOtherCopiesGames();
    if (dayGame) {
        recordDay(result);
        return;
    }
    setBests = kept.add(result);
    if (recordsFile) {
        recordsFile->add(result, std::cerr);
    }
}

// The first game of the day's order to end is the day's, whichever copy
// played it: this copy adds its game only to a file it has read whole, and
// reads again whatever another copy added meanwhile. A game of a day
// already played is practice.
void GameSession::recordDay(GameResult result) {
    result.day = dayGame;
    for (int attempt = 0; recordsFile && attempt < UserFile::readingsToKeepAside; ++attempt) {
        if (kept.of(*dealt).playedDay(*dayGame)) {
            return;
        }
        if (recordsFile->addIfUpToDate(result, std::cerr) != RecordsFile::Added::Behind) {
            break;
        }
        takeInOtherCopiesGames();
    }
    if (!kept.of(*dealt).playedDay(*dayGame)) {
        setBests = kept.add(result);
    }
}

void GameSession::takeInOtherCopiesGames() {
    if (!recordsFile || !recordsFile->changedSinceRead()) {
        return;
    }
    if (std::optional<Records> reread = recordsFile->read(std::cerr)) {
        kept = std::move(*reread);
    } else {
        // It said why; this run's games stay on the board, and off the file.
        recordsFile.reset();
    }
}

GameClock::Span GameSession::played() const {
    const bool clockRan = current == Phase::Playing || current == Phase::Paused || current == Phase::Verdict;
    return clockRan ? gameClock.played(clock->now()) : GameClock::Span::zero();
}

}  // namespace kelvo
