#pragma once

#include <optional>
#include <string>

namespace kelvo::test {

// One line of a fuzz script: an event or a short run of them, in a form a
// person can read and turn into a test. The lines are
//   anim | play | draw          a tick of that timer (a draw tick alone asks
//                               for a redraw but does not draw)
//   frames N                    N times: a draw tick, then the redraw
//   rest                        no event waits: the loop draws what is due,
//                               a waiting tick or what the player changed
//   char K | down K | up K      a key event; K is Up, Down, Left, Right, A,
//                               D, Escape or Space
//   move NAME                   the pointer to the centre of that drawing
//   move X Y                    the pointer to a point of the window
//   press | release             the first mouse button, where the pointer is
class Step {
public:
    enum class Kind { Anim, Play, Draw, Frames, Rest, KeyChar, KeyDown, KeyUp, MoveTo, MoveAt, Press, Release };

    static Step tick(Kind kind);
    static Step frames(int count);
    static Step key(Kind kind, int keycode);
    static Step moveTo(const std::string& drawing);
    static Step moveAt(int x, int y);

    static std::optional<Step> parse(const std::string& line);
    std::string line() const;

    Kind kind() const { return kind_; }
    int count() const { return count_; }
    int keycode() const { return keycode_; }
    const std::string& drawing() const { return drawing_; }
    int x() const { return x_; }
    int y() const { return y_; }

    // The same step with a smaller frame count, for the shrinker.
    Step withCount(int count) const;

private:
    explicit Step(Kind kind) : kind_(kind) {}

    Kind kind_;
    int count_ = 1;
    int keycode_ = 0;
    std::string drawing_;
    int x_ = 0;
    int y_ = 0;
};

}  // namespace kelvo::test
