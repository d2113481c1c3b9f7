#include "screens/MenuScreen.h"

#include <string>

#include <allegro5/allegro_font.h>

#include "draw/Painter.h"
#include "records/Records.h"
#include "screens/IContext.h"

namespace kelvo {

namespace {

// The board's value column: right edges and the top of each row's text.
constexpr int valueRight = 1156;
constexpr int firstRowTop = 236;
constexpr int rowSpacing = 33;

}  // namespace

// The figures stand in the board's rows: games played, games won, the best
// time (the fastest formed order, to a tenth), the current run and the best
// run of right answers.
void MenuScreen::paint(Painter& painter) {
    Screen::paint(painter);
    const Records& records = context->getRecords();
    const std::optional<int> best = records.bestTenths();
    const std::string values[] = {
        std::to_string(records.played()),
        std::to_string(records.won()),
        best ? Records::tenthsAsSeconds(*best) + " s" : "\u2013",
        std::to_string(records.currentRun()),
        std::to_string(records.bestRun()),
    };
    int top = firstRowTop;
    for (const std::string& value : values) {
        painter.drawText(context->getRecordsFont(), al_map_rgb(47, 95, 158), Point(valueRight, top),
                         ALLEGRO_ALIGN_RIGHT, value.c_str());
        top += rowSpacing;
    }
}

}  // namespace kelvo
