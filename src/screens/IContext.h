#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/CalendarDay.h"
#include "puzzle/CraneCommand.h"
#include "puzzle/Yard.h"
#include "records/Figures.h"

struct ALLEGRO_FONT;

namespace kelvo {

class IDrawing;
struct Level;
class Puzzle;
class Records;
class Screen;

// What a screen may ask of the application: its registries of screens and
// drawings, the fonts, the sound and screen switches, a view of the game
// and of the records of the games before, and the few things a screen does
// to the game. Screens hold a pointer to this and never see the
// application itself, nor own any of the game's data.
class IContext {
public:
    IContext() = default;
    IContext(const IContext&) = delete;
    IContext& operator=(const IContext&) = delete;
    virtual ~IContext();

    virtual void toggleMusic() = 0;
    virtual std::string toggleFocusName(const std::string& name) = 0;
    virtual IDrawing* getDrawing(const std::string& name) = 0;
    virtual void playSound(int id) = 0;
    // The clock's font, and the smaller one of the records and Show why's sentences.
    virtual ALLEGRO_FONT* getFont() = 0;
    virtual ALLEGRO_FONT* getRecordsFont() = 0;
    virtual void showScreen(int id) = 0;
    virtual void setMusic(int id) = 0;
    virtual Screen* getScreen(int id) = 0;
    // A paused game stands still: no clock, no animation, no moves.
    virtual bool isPaused() const = 0;
    // The whole seconds the game clock shows, counting down from the level's clock.
    virtual std::int32_t secondsShown() const = 0;
    // Every finished game, for the menu's board of the chosen level's figures.
    virtual const Records& getRecords() const = 0;
    // The records of its level the last game set.
    virtual Figures::NewBests newBests() const = 0;
    // Today in UTC, whose order the menu's Day button deals.
    virtual CalendarDay today() const = 0;
    // A new game of today's order in the level chosen.
    virtual void playDay() = 0;
    // The wagons and the crane back where a new game finds them.
    virtual void restartScene() = 0;

    // The game as it stands, to be read; it changes only through the
    // operations below.
    virtual const Puzzle& getPuzzle() const = 0;
    // The level the next game is dealt in, as the menu shows it.
    virtual const Level& getLevel() const = 0;
    virtual void chooseLevel(const Level& level) = 0;
    // The crane takes the command, or refuses it; true when it is under way.
    virtual bool commandCrane(CraneCommand command) = 0;
    // The command under way has reached its end: what the crane did there.
    virtual Yard::Arrival finishCommand() = 0;
    // The player claims that the wanted order cannot be formed.
    virtual void declareImpossible() = 0;
    // The game not yet over ends, as left.
    virtual void finishGame() = 0;
    // The crane raised over the track, nothing on its hook or under way.
    virtual void setBackCrane() = 0;
    // The last game's wagons back where it began, for Show why to form its order.
    virtual void beginReplay() = 0;
    // At the verdict of a game of the day, the line the player may share.
    virtual std::optional<std::string> shareLine() const = 0;
    // Puts the text on the desktop's clipboard; false where it is refused.
    virtual bool copyToClipboard(const std::string& text) = 0;

    // A button is a pair of twins whose names differ in the last letter: "F"
    // for the resting image, "N" for the highlighted one.
    static std::string twinName(const std::string& name);
};

}  // namespace kelvo
