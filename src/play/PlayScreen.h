#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "play/PlayAnimation.h"
#include "puzzle/CraneCommand.h"
#include "screens/Screen.h"

namespace kelvo {

class ComposedDrawing;
class StackConflict;

// The screen on which a game is played. Keys give the crane its commands,
// which the puzzle's yard accepts or refuses; the animation carries out an
// accepted one frame by frame and tells the yard when it has ended, and
// the drawings follow what the yard did then. The clock and the verdict are
// drawn over the scene.
class PlayScreen : public Screen {
public:
    // Every animation moves its drawing this many pixels per frame.
    static constexpr int moveStep = 5;
    // A replay runs this many animation steps per frame.
    static constexpr int replaySpeed = 2;

    explicit PlayScreen(IContext* context);

    void paint(Painter& painter) override;
    void endFrame() override;
    bool handleEvent(const ALLEGRO_EVENT& event) override;
    void update() override;
    // The crane or a wagon on its way, or a replay with moves still to make;
    // nothing moves in a pause.
    bool isMoving() const override;
    void reset() override;
    bool onDrawingEvent(const std::string& name, IDrawing* drawing, int kind) override;

    bool isFree(IDrawing* drawing);

    // After the verdict, once a game: for an order that can be formed the
    // scene goes back to the game's start and the crane forms it in the
    // fewest moves, through the same commands as a player's; for one that
    // cannot, the wagons that cannot pass each other are marked and a
    // sentence says why. The game played stays as it ended.
    void showWhy();
    // The replay has moves still to make or one under way; any key or
    // click makes them all at once.
    bool isReplaying() const { return replayRunning; }
    // What the explanation says: the moves the replay takes, or why the
    // order cannot be formed; empty before it is asked for.
    const std::string& getWhyText() const { return whyText; }

    // What moves: the command under way in the puzzle's yard.
    PlayAnimation getAnimation() const;
    // Where the crane stands or is heading, as the yard has it.
    std::int32_t getCranePosition() const;
    bool isCraneLowered() const;

    // getCranePosition's values.
    static constexpr std::int32_t sidingStation = 0;
    static constexpr std::int32_t trackStation = 1;

protected:
    bool onClick(const std::string& name, int flags) override;
    // The arrows move the crane, never the keyboard's highlight.
    bool arrowsWalkFocus() const override { return false; }

private:
    void obey(CraneCommand command);
    void step();
    void playNextCommand();
    void skipReplay();
    void clearScene();
    void hideShowWhy();
    void markConflict(const StackConflict& conflict);
    void followMarks();
    ComposedDrawing* crane() const;
    IDrawing* heldWagonDrawing() const;

    void raiseCrane(IDrawing* crane);
    void lowerCrane(ComposedDrawing* crane);
    void craneToSiding(IDrawing* crane);
    void craneToTrack(IDrawing* crane);
    void rollIn();
    void rollOut();
    void comeDown(ComposedDrawing* crane);
    void alignCraneImages(ComposedDrawing* crane);
    void hook(ComposedDrawing* crane, IDrawing* wagon);
    void unhook(ComposedDrawing* crane, IDrawing* wagon);
    void showVerdict();
    void declareImpossible();

    char clockText[16] = {};
    std::vector<CraneCommand> replay;
    std::size_t replayed = 0;
    bool replayRunning = false;
    // Skipping a replay makes its moves without their sounds.
    bool silent = false;
    // The marked wagons, in the order of their marks.
    std::vector<std::int32_t> marked;
    std::string whyText;
};

}  // namespace kelvo
