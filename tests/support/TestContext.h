#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "puzzle/Level.h"
#include "puzzle/Puzzle.h"
#include "records/Records.h"
#include "screens/IContext.h"
#include "screens/Screen.h"

namespace kelvo::test {

// A small stand-in for the application: it keeps drawings and screens by
// name and id as the application does, and records every sound and screen
// request instead of acting on it ("toggleMusic", "setMusic 1",
// "playSound 4", "showScreen 0"). What a screen does to the game it does
// to a puzzle of the test's own.
class TestContext : public IContext {
public:
    TestContext();
    ~TestContext() override;

    void toggleMusic() override;
    std::string toggleFocusName(const std::string& name) override;
    IDrawing* getDrawing(const std::string& name) override;
    void playSound(int id) override;
    ALLEGRO_FONT* getFont() override { return font; }
    // The builtin font stands in for both sizes.
    ALLEGRO_FONT* getRecordsFont() override { return font; }
    void showScreen(int id) override;
    void setMusic(int id) override;
    Screen* getScreen(int id) override;
    bool isPaused() const override { return paused; }
    std::int32_t secondsShown() const override { return clockSeconds; }
    // No game of these tests is ever recorded.
    const Records& getRecords() const override { return records; }
    Figures::NewBests newBests() const override { return {}; }
    CalendarDay today() const override { return todayDate; }
    void playDay() override { calls.push_back("playDay"); }
    void restartScene() override;
    const Puzzle& getPuzzle() const override { return puzzle; }
    const Level& getLevel() const override { return *level; }
    void chooseLevel(const Level& chosen) override { level = &chosen; }
    bool commandCrane(CraneCommand command) override { return puzzle.obey(command); }
    Yard::Arrival finishCommand() override { return puzzle.finishCommand(); }
    void declareImpossible() override { puzzle.declareImpossible(); }
    void finishGame() override { puzzle.finishGame(); }
    void setBackCrane() override { puzzle.setBackCrane(); }
    void beginReplay() override { puzzle.beginReplay(); }
    std::optional<std::string> shareLine() const override { return lineToShare; }
    // Keeps the text, unless the test makes the clipboard refuse it.
    bool copyToClipboard(const std::string& text) override {
        if (clipboardRefuses) {
            return false;
        }
        clipboard = text;
        return true;
    }

    // Registers a drawing with a blank picture of the given size.
    Drawing* addDrawing(const std::string& name, Point position, int width, int height, int flags = 0,
                        bool visible = true);
    // Registers a drawing with a picture that the context takes over and
    // releases with the other drawings.
    Drawing* addDrawing(const std::string& name, Point position, ALLEGRO_BITMAP* bitmap, int flags,
                        bool visible);
    // Registers a composed drawing under a name.
    ComposedDrawing* addComposed(const std::string& name);
    // Puts a registered drawing on a screen, as start-up does.
    void place(const std::string& name, int screenId, bool visible);

    std::vector<std::string> calls;
    // What the menu takes for today.
    CalendarDay todayDate{2027, 1, 4};
    // The game the screens see, which the test sets up and changes as it likes.
    Puzzle puzzle;
    const Level* level = &classicLevel();
    // What restartScene does to the drawings; a scene of the real layout sets it.
    std::function<void()> onRestartScene;
    bool paused = false;
    std::int32_t clockSeconds = 60;
    std::optional<std::string> lineToShare;
    std::string clipboard;
    bool clipboardRefuses = false;

private:
    ALLEGRO_FONT* font = nullptr;
    Records records;
    std::vector<std::unique_ptr<Drawing>> ownedDrawings;
    std::vector<std::unique_ptr<ComposedDrawing>> ownedComposed;
    std::vector<std::unique_ptr<Screen>> ownedScreens;
    std::map<int, Screen*> screens;
    std::map<std::string, IDrawing*> registry;
};

}  // namespace kelvo::test
