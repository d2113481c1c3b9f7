#include "screens/MenuScreen.h"

#include <string>
#include <vector>

#include <allegro5/allegro_font.h>

#include "draw/DrawingFlag.h"
#include "draw/Painter.h"
#include "puzzle/Level.h"
#include "records/Records.h"
#include "screens/IContext.h"

namespace kelvo {

namespace {

// The board's value column: right edges and the top of each row's text.
constexpr int valueRight = 1156;
constexpr int firstRowTop = 236;
constexpr int rowSpacing = 33;

// The level's board: its name and its clock stand on two lines between the
// arrows, centred on the board.
constexpr int levelCentre = 186;
constexpr int levelNameTop = 151;
constexpr int levelClockTop = 182;

ALLEGRO_COLOR boardInk() { return al_map_rgb(47, 95, 158); }

// "2:00 on the clock": minutes and seconds, as a clock shows them.
std::string clockText(int seconds) {
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest) + " on the clock";
}

}  // namespace

void MenuScreen::paint(Painter& painter) {
    Screen::paint(painter);
    paintLevel(painter);
    paintRecords(painter);
}

void MenuScreen::paintLevel(Painter& painter) {
    const Level& level = context->getLevel();
    painter.drawText(context->getRecordsFont(), boardInk(), Point(levelCentre, levelNameTop), ALLEGRO_ALIGN_CENTRE,
                     level.name);
    painter.drawText(context->getRecordsFont(), boardInk(), Point(levelCentre, levelClockTop), ALLEGRO_ALIGN_CENTRE,
                     clockText(level.clockSeconds).c_str());
}

// The figures of the chosen level stand in the board's rows: games played,
// games won, the best time (the fastest formed order, to a tenth), the
// current run and the best run of right answers.
void MenuScreen::paintRecords(Painter& painter) {
    const Figures& figures = context->getRecords().of(context->getLevel());
    const std::optional<int> best = figures.bestTenths();
    const std::string values[] = {
        std::to_string(figures.played()),
        std::to_string(figures.won()),
        best ? Records::tenthsAsSeconds(*best) + " s" : "\u2013",
        std::to_string(figures.currentRun()),
        std::to_string(figures.bestRun()),
    };
    int top = firstRowTop;
    for (const std::string& value : values) {
        painter.drawText(context->getRecordsFont(), boardInk(), Point(valueRight, top), ALLEGRO_ALIGN_RIGHT,
                         value.c_str());
        top += rowSpacing;
    }
}

// The arrows carry no other action; after a change the walk goes on over
// the later drawings.
bool MenuScreen::onClick(const std::string& name, int flags) {
    if (flags & flagPreviousLevel) {
        stepLevel(-1);
        return false;
    }
    if (flags & flagNextLevel) {
        stepLevel(1);
        return false;
    }
    return Screen::onClick(name, flags);
}

void MenuScreen::onLeftOrRight(int direction) {
    if (getFocused() == levelBoard) {
        stepLevel(direction);
    } else {
        Screen::onLeftOrRight(direction);
    }
}

void MenuScreen::stepLevel(int step) {
    const std::vector<Level>& levels = allLevels();
    const int count = static_cast<int>(levels.size());
    const int chosen = static_cast<int>(&context->getLevel() - levels.data());
    context->chooseLevel(levels[static_cast<std::size_t>((chosen + step + count) % count)]);
}

}  // namespace kelvo
