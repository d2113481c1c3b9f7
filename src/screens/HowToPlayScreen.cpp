#include "screens/HowToPlayScreen.h"

#include "draw/DrawingFlag.h"
#include "draw/IDrawing.h"

namespace kelvo {

namespace {

// The picture's x position is the page. Each page has a marker pair
// "sliderNode<i>N" (current) and "sliderNode<i>F" (other pages).
constexpr int pageWidth = 1200;
constexpr int lastPage = HowToPlayScreen::pages - 1;
const char* const pagesPicture = "howPlayFull";
const char* const previousArrow = "left";
const char* const nextArrow = "right";

std::string pageMarker(int page, char state) {
    return "sliderNode" + std::to_string(page) + state;
}

}  // namespace

void HowToPlayScreen::reset() {
    Screen::reset();
    resetPages();
}

// The arrows carry no other action; after a turn the walk goes on over the
// later drawings.
bool HowToPlayScreen::onClick(const std::string& name, int flags) {
    if (flags & flagNextPage) {
        nextPage();
        return false;
    }
    if (flags & flagPreviousPage) {
        previousPage();
        return false;
    }
    return Screen::onClick(name, flags);
}

// Left and Right turn the pages as the arrows do, and only where the arrow shows.
void HowToPlayScreen::onLeftOrRight(int direction) {
    if (direction < 0 && findDrawing(previousArrow)->isVisible()) {
        previousPage();
        followFocus();
    } else if (direction > 0 && findDrawing(nextArrow)->isVisible()) {
        nextPage();
        followFocus();
    }
}

void HowToPlayScreen::nextPage() {
    IDrawing* pages = findDrawing(pagesPicture);
    pages->moveBy(Point(-pageWidth, 0));
    findDrawing(previousArrow)->setVisible(true);
    const int x = pages->getPosition().x;
    findDrawing(nextArrow)->setVisible(x != -lastPage * pageWidth);
    const int page = x / -pageWidth;
    swapTwin(pageMarker(page, 'F'));
    swapTwin(pageMarker(page - 1, 'N'));
}

void HowToPlayScreen::previousPage() {
    IDrawing* pages = findDrawing(pagesPicture);
    pages->moveBy(Point(pageWidth, 0));
    findDrawing(nextArrow)->setVisible(true);
    const int x = pages->getPosition().x;
    findDrawing(previousArrow)->setVisible(x != 0);
    const int page = x / -pageWidth;
    swapTwin(pageMarker(page + 1, 'N'));
    swapTwin(pageMarker(page, 'F'));
}

void HowToPlayScreen::resetPages() {
    for (int page = 0; page <= lastPage; ++page) {
        const std::string current = pageMarker(page, 'N');
        if (findDrawing(current)->isVisible()) {
            swapTwin(current);
        }
    }
    findDrawing(pageMarker(0, 'N'))->setVisible(true);
    findDrawing(pageMarker(0, 'F'))->setVisible(false);
    findDrawing(previousArrow)->setVisible(false);
    findDrawing(nextArrow)->setVisible(true);
    findDrawing(pagesPicture)->setPosition(Point(0, 0));
}

}  // namespace kelvo
