#pragma once

#include <string>

#include "screens/Screen.h"

namespace kelvo {

// The menu: its buttons, the level the next game is dealt in with the arrows
// that change it, the board of records with the player's figures in that
// level, and on the Day button the days its order was played there.
class MenuScreen : public Screen {
public:
    // The level's board, one stop of the keyboard's walk over the buttons:
    // while it has the focus, Left and Right change the level.
    static constexpr const char* levelBoard = "levelBoard";

    explicit MenuScreen(IContext* context) : Screen(context) {}

    void paint(Painter& painter) override;

protected:
    bool onClick(const std::string& name, int flags) override;
    void onLeftOrRight(int direction) override;

private:
    // To the level after (1) or before (-1) the chosen one, round from the
    // last to the first and back.
    void stepLevel(int step);
    void paintLevel(Painter& painter);
    void paintRecords(Painter& painter);
    void paintDay(Painter& painter);
};

}  // namespace kelvo
