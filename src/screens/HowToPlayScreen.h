#pragma once

#include <string>

#include "screens/Screen.h"

namespace kelvo {

// The how-to-play pages: one wide picture shown a window width at a time,
// turned by the arrows beside it and by Left and Right, with a row of
// markers that shows which page is up. Leaving the screen turns back to the
// first page.
class HowToPlayScreen : public Screen {
public:
    // The pages of the picture, each one window wide, and their markers.
    static constexpr int pages = 6;

    explicit HowToPlayScreen(IContext* context) : Screen(context) {}

    void reset() override;

protected:
    bool onClick(const std::string& name, int flags) override;
    void onLeftOrRight(int direction) override;

private:
    void nextPage();
    void previousPage();
    void resetPages();
};

}  // namespace kelvo
