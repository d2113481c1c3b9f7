#pragma once

#include <cstdint>
#include <string>

#include "play/PlayAnimation.h"
#include "screens/Screen.h"

namespace kelvo {

class ComposedDrawing;

// The screen on which a game is played. Keys make the moves, the animation
// carries them out frame by frame and tells the puzzle when a wagon reaches
// the siding or the outgoing train; the clock and the verdict are drawn over
// the scene.
class PlayScreen : public Screen {
public:
    // Every animation moves its drawing this many pixels per frame.
    static constexpr int moveStep = 5;

    explicit PlayScreen(IContext* context);

    void paint(Painter& painter) override;
    void endFrame() override;
    bool handleEvent(const ALLEGRO_EVENT& event) override;
    void update() override;
    void reset() override;
    bool onDrawingEvent(const std::string& name, IDrawing* drawing, int kind) override;

    bool isFree(IDrawing* drawing);

    PlayAnimation getAnimation() const { return animation; }
    std::int32_t getSidingCount() const { return sidingCount; }
    std::int32_t getCranePosition() const { return cranePosition; }
    bool isCraneLowered() const { return craneLowered != 0; }

    // cranePosition values: where the crane stands or is heading.
    static constexpr std::int32_t sidingStation = 0;
    static constexpr std::int32_t trackStation = 1;

private:
    void onKey(int keycode);
    bool craneDownAtTrack() const;
    ComposedDrawing* crane() const;
    IDrawing* heldWagonDrawing() const;

    void raiseCrane(IDrawing* crane);
    void lowerCrane(ComposedDrawing* crane);
    void craneToSiding(IDrawing* crane);
    void craneToTrack(IDrawing* crane);
    void rollIn();
    void rollOut();
    void arriveAtTrack(ComposedDrawing* crane);
    void arriveAtSiding(ComposedDrawing* crane);
    void alignCraneImages(ComposedDrawing* crane);
    void hook(ComposedDrawing* crane, IDrawing* wagon);
    void unhook(ComposedDrawing* crane, IDrawing* wagon);
    void showVerdict();
    void declareImpossible();

    std::int32_t sidingCount = 0;
    PlayAnimation animation = PlayAnimation::Idle;
    std::int32_t cranePosition = trackStation;
    std::int32_t craneLowered = 0;
    char clockText[16] = {};
};

}  // namespace kelvo
