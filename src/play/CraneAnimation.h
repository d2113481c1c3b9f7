#pragma once

#include <optional>

#include "play/PlayAnimation.h"
#include "puzzle/CraneCommand.h"

namespace kelvo {

class ComposedDrawing;
class IContext;
class IDrawing;
class Puzzle;
class Screen;
class YardPlaces;

// The crane and the wagons of the play screen, moved frame by frame through
// the command under way in the puzzle's yard. When a movement reaches its
// end the animation tells the game through the context, and the crane's
// hook and the wagon follow what the yard did there. Every branch tests
// before it moves, so a movement ends on the first frame that begins past
// its threshold, and that frame moves nothing. It runs on after the game
// is over.
class CraneAnimation {
public:
    // Every movement moves its drawing this many pixels per frame,
    static constexpr int moveStep = 5;
    // and the game takes this many steps a second, whatever the screen draws.
    static constexpr double stepsPerSecond = 120.0;

    CraneAnimation(Screen& screen, IContext& context);

    // The yard has just taken the command; the signals show a rolling wagon.
    void begin(CraneCommand command);
    // One frame of the command under way, if there is one.
    void step();
    // What moves, as the screen names it.
    PlayAnimation current() const;
    // The crane whole and empty, the signals at rest.
    void clear();
    // A solid drawing is stopped by any other visible solid one it overlaps.
    bool isFree(IDrawing* drawing) const;

private:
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
    ComposedDrawing* crane() const;
    IDrawing* heldWagonDrawing() const;
    const Puzzle& puzzle() const;
    const YardPlaces& places() const;

    Screen& screen;
    IContext& context;
};

}  // namespace kelvo
