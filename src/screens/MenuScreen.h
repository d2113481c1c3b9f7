#pragma once

#include "screens/Screen.h"

namespace kelvo {

// The menu: its buttons, and the board of records with the player's figures.
class MenuScreen : public Screen {
public:
    explicit MenuScreen(IContext* context) : Screen(context) {}

    void paint(Painter& painter) override;
};

}  // namespace kelvo
