#pragma once

#include <cstdint>
#include <string>

#include "play/ConflictMarks.h"
#include "play/CraneAnimation.h"
#include "play/PlayAnimation.h"
#include "play/Replay.h"
#include "puzzle/CraneCommand.h"
#include "screens/Screen.h"

namespace kelvo {

// The screen on which a game is played. Keys give the crane its commands,
// which the puzzle's yard accepts or refuses; the crane's animation carries
// out an accepted one frame by frame. The clock, the verdict and Show why's
// explanation are drawn over the scene.
class PlayScreen : public Screen {
public:
    static constexpr int moveStep = CraneAnimation::moveStep;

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

    bool isFree(IDrawing* drawing) const;

    // After the verdict, once a game: for an order that can be formed the
    // scene goes back to the game's start and the crane forms it in the
    // fewest moves, through the same commands as a player's; for one that
    // cannot, the wagons that cannot pass each other are marked and a
    // sentence says why. The game played stays as it ended.
    void showWhy();
    // The replay has moves still to make or one under way; any key or
    // click makes them all at once.
    bool isReplaying() const { return replay.isRunning(); }
    // What the explanation says: the moves the replay takes, or why the
    // order cannot be formed; empty before it is asked for.
    const std::string& getWhyText() const { return whyText; }
    // What the verdict says of the moves, such as "23 moves · fewest 19",
    // after an order formed; empty otherwise.
    const std::string& getMovesText() const { return movesText; }
    // After the player asked to share: whether the line was copied.
    const std::string& getShareNote() const { return shareNote; }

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
    void playNextCommand();
    void skipReplay();
    void clearScene();
    void hideShowWhy();
    void hideButton(const char* name, const char* litName);
    void share();
    void showVerdict();
    void declareImpossible();

    char clockText[16] = {};
    CraneAnimation animation;
    Replay replay;
    // Skipping a replay makes its moves without their sounds.
    bool silent = false;
    ConflictMarks marks;
    std::string whyText;
    std::string movesText;
    // Whether the share line went to the clipboard, once asked.
    std::string shareNote;
};

}  // namespace kelvo
