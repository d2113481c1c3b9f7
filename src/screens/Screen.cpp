#include "screens/Screen.h"

#include <stdexcept>

#include "draw/ComposedDrawing.h"
#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "draw/WindowPainter.h"
#include "puzzle/Puzzle.h"
#include "screens/IContext.h"
#include "screens/ScreenId.h"

namespace kelvo {

namespace {

// Outside the window, so that a reset clears a hover flag.
const Point offWindow(-100, -100);

}  // namespace

Screen::Screen(IContext* context) : context(context) {}

void Screen::draw() {
    WindowPainter window;
    paint(window);
    endFrame();
}

void Screen::paint(Painter& painter) {
    painter.clearTo(al_map_rgb(0, 0, 0));
    for (const auto& [name, drawing] : screenDrawings) {
        if (auto* plain = dynamic_cast<Drawing*>(drawing)) {
            drawDrawing(painter, plain, true);
        } else if (auto* composed = dynamic_cast<ComposedDrawing*>(drawing)) {
            drawComposed(painter, composed);
        }
    }
}

void Screen::endFrame() {}

void Screen::drawDrawing(Painter& painter, Drawing* d, bool skipHidden) {
    if (skipHidden && !d->isVisible()) {
        return;
    }
    if (ALLEGRO_BITMAP* bitmap = d->getBitmap()) {
        painter.drawPicture(bitmap, d->getPosition());
    }
}

// The parts of a visible composed drawing are drawn whatever their own
// visibility: the crane images stand hidden on the play screen and show
// only as the crane.
void Screen::drawComposed(Painter& painter, ComposedDrawing* composed) {
    if (!composed->isVisible()) {
        return;
    }
    for (IDrawing* part : {composed->getFirst(), composed->getSecond()}) {
        if (auto* plain = dynamic_cast<Drawing*>(part)) {
            drawDrawing(painter, plain, false);
        } else if (auto* nested = dynamic_cast<ComposedDrawing*>(part)) {
            drawComposed(painter, nested);
        }
    }
}

// A press is judged by the hover flags that the last pointer movement left.
// A pointer movement takes the highlight back from the keyboard, even one
// that stays in place: the hover it brings back would otherwise contend
// with the keyboard's highlight.
bool Screen::handleEvent(const ALLEGRO_EVENT& event) {
    if (event.type == ALLEGRO_EVENT_MOUSE_AXES) {
        const Point pointer(event.mouse.x, event.mouse.y);
        focus.drop();
        for (const auto& [name, drawing] : screenDrawings) {
            drawing->updateHover(pointer);
            if (onDrawingEvent(name, drawing, pointerMoved)) {
                return true;
            }
        }
        return false;
    }
    if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN) {
        bool consumed = false;
        for (const auto& [name, drawing] : screenDrawings) {
            if (onDrawingEvent(name, drawing, buttonPressed)) {
                consumed = true;
                break;
            }
        }
        // A click on the focused sound switch swaps it as a key press does.
        focus.follow();
        return consumed;
    }
    if (event.type == ALLEGRO_EVENT_KEY_CHAR) {
        return onKeyChar(event.keyboard);
    }
    return false;
}

// Tab and the arrows walk the buttons, and repeat while held; a screen may
// give Left and Right a use of its own. Enter and Space
// press once however long they are held, and Alt+Enter belongs to the
// window, which switches fullscreen with it.
bool Screen::onKeyChar(const ALLEGRO_KEYBOARD_EVENT& key) {
    if (!focus.hasOrder()) {
        return false;
    }
    const bool arrowKey = key.keycode == ALLEGRO_KEY_UP || key.keycode == ALLEGRO_KEY_DOWN ||
                          key.keycode == ALLEGRO_KEY_LEFT || key.keycode == ALLEGRO_KEY_RIGHT;
    if (arrowKey && !arrowsWalkFocus()) {
        return false;
    }
    switch (key.keycode) {
        case ALLEGRO_KEY_ENTER:
        case ALLEGRO_KEY_PAD_ENTER:
        case ALLEGRO_KEY_SPACE:
            if (!key.repeat && !(key.modifiers & ALLEGRO_KEYMOD_ALT)) {
                pressFocused();
            }
            return true;
        case ALLEGRO_KEY_TAB:
            focus.move(key.modifiers & ALLEGRO_KEYMOD_SHIFT ? -1 : 1);
            return true;
        case ALLEGRO_KEY_UP:
            focus.move(-1);
            return true;
        case ALLEGRO_KEY_DOWN:
            focus.move(1);
            return true;
        case ALLEGRO_KEY_LEFT:
            onLeftOrRight(-1);
            return true;
        case ALLEGRO_KEY_RIGHT:
            onLeftOrRight(1);
            return true;
        default:
            return false;
    }
}

// Enter and Space act only on a button that shows the keyboard's highlight.
void Screen::pressFocused() {
    const std::string target = focus.pressTarget();
    if (target.empty()) {
        return;
    }
    onClick(target, findDrawing(target)->getFlags());
    focus.follow();
}

void Screen::onLeftOrRight(int direction) { focus.move(direction); }

void Screen::update() {}

// A drawing may stand on several screens and keeps its hover flag when the
// player leaves, while a press is judged by hover flags alone. Leaving a
// screen therefore clears the hover flag of every drawing on it, so that a
// press on the next screen acts only where the pointer has been seen there.
void Screen::reset() {
    focus.drop();
    for (const auto& [name, drawing] : screenDrawings) {
        if (drawing && drawing->isHovered() && (drawing->getFlags() & flagSwapOnLeave)) {
            swapTwin(name);
        }
    }
    forgetPointer();
}

void Screen::forgetPointer() {
    for (const auto& [name, drawing] : screenDrawings) {
        if (drawing) {
            drawing->updateHover(offWindow);
        }
    }
}

// The resting image of a button carries flagSwapOnHover and its highlighted
// twin flagSwapOnLeave, so the highlight follows the pointer in and out.
bool Screen::onDrawingEvent(const std::string& name, IDrawing* drawing, int kind) {
    if (!drawing->isVisible()) {
        return false;
    }
    const int flags = drawing->getFlags();
    if (drawing->isHovered()) {
        if (kind == buttonPressed) {
            return onClick(name, flags);
        }
        if (kind == pointerMoved && (flags & flagSwapOnHover)) {
            swapTwin(name);
            return true;
        }
        return false;
    }
    if (kind == pointerMoved && (flags & flagSwapOnLeave)) {
        swapTwin(name);
        return true;
    }
    return false;
}

// The first action bit decides. Only the sound switch consumes the press;
// after the other actions the walk goes on over the later drawings.
bool Screen::onClick(const std::string& name, int flags) {
    if (flags & flagToggleSound) {
        context->toggleMusic();
        swapTwin(name);
        return true;
    }
    if (flags & flagStartGame) {
        context->showScreen(playScreen);
    } else if (flags & flagStartDay) {
        context->playDay();
    } else if (flags & flagBackToMenu) {
        if (!context->getPuzzle().isGameOver()) {
            context->finishGame();
        }
        context->showScreen(menuScreen);
    } else if (flags & flagShowAbout) {
        context->showScreen(aboutScreen);
    } else if (flags & flagShowHowToPlay) {
        context->showScreen(howToPlayScreen);
    }
    return false;
}

void Screen::addDrawing(const std::string& name, IDrawing* drawing, bool visible) {
    auto entry = screenDrawings.emplace(name, drawing).first;
    entry->second->setVisible(visible);
}

IDrawing* Screen::findDrawing(const std::string& name) const {
    auto entry = screenDrawings.find(name);
    return entry == screenDrawings.end() ? nullptr : entry->second;
}

bool Screen::hasDrawing(const std::string& name) const { return screenDrawings.count(name) != 0; }

// A twin that was never registered is a picture missing from the layout.
void Screen::swapTwin(const std::string& name) {
    const std::string twinName = context->toggleFocusName(name);
    IDrawing* twin = context->getDrawing(twinName);
    if (!twin) {
        throw std::logic_error("no drawing is registered as " + twinName + ", the twin of " + name);
    }
    addDrawing(twinName, twin, true);
    findDrawing(name)->setVisible(false);
}

}  // namespace kelvo
