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

// The Day button's lower half, under its label: whether today's order is
// played, and the days in a row.
constexpr int dayCentre = 796;
constexpr int dayStatusTop = 484;

ALLEGRO_COLOR boardInk() { return al_map_rgb(47, 95, 158); }
ALLEGRO_COLOR buttonInk() { return al_map_rgb(255, 255, 255); }

const char* const none = "\u2013";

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
    paintDay(painter);
}

// "\u2714 done \u00b7 3 days" once today's order is played in the level,
// "to play \u00b7 3 days" before: a day not yet played leaves the days up
// to yesterday standing.
void MenuScreen::paintDay(Painter& painter) {
    const Figures& figures = context->getRecords().of(context->getLevel());
    const CalendarDay today = context->today();
    const int streak = figures.dayStreak(today);
    const std::string status = std::string(figures.playedDay(today) ? "\u2714 done" : "to play") + " \u00b7 " +
                               std::to_string(streak) + (streak == 1 ? " day" : " days");
    painter.drawText(context->getRecordsFont(), buttonInk(), Point(dayCentre, dayStatusTop), ALLEGRO_ALIGN_CENTRE,
                     status.c_str());
}

void MenuScreen::paintLevel(Painter& painter) {
    const Level& level = context->getLevel();
    painter.drawText(context->getRecordsFont(), boardInk(), Point(levelCentre, levelNameTop), ALLEGRO_ALIGN_CENTRE,
                     level.name);
    painter.drawText(context->getRecordsFont(), boardInk(), Point(levelCentre, levelClockTop), ALLEGRO_ALIGN_CENTRE,
                     clockText(level.clockSeconds).c_str());
}

// The figures of the chosen level stand in the board's rows: games played,
// games won, the best time (the fastest formed order, to a tenth) with the
// fewest moves beyond the fewest that a formed order took ("+0" for a game
// in the fewest), the current run and the best run of right answers.
void MenuScreen::paintRecords(Painter& painter) {
    const Figures& figures = context->getRecords().of(context->getLevel());
    const std::optional<int> best = figures.bestTenths();
    const std::optional<std::int32_t> extra = figures.fewestExtraMoves();
    const std::string bestTime = best ? Records::tenthsAsSeconds(*best) + " s" : none;
    const std::string values[] = {
        std::to_string(figures.played()),
        std::to_string(figures.won()),
        best || extra ? bestTime + " \u00b7 " + (extra ? "+" + std::to_string(*extra) : none) : none,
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
