/*
 * Turns a finished game's facts into one line of text. The verdict is composed first, because a
 * game that was left has none and then no line is made; otherwise the day, the level name and the
 * verdict are joined by the same separator.
 */
#include "puzzle/ShareLine.h"

#include <cstdio>

namespace kelvo {

namespace {

const std::string separator = " \u00b7 ";
const std::string right = "\u2714 ";
const std::string wrong = "\u2718 ";

std::string seconds(int tenths) {
    char text[16];
    // 413 tenths become "41.3 s"; even the largest 32-bit int needs only 14 bytes with its
    // terminator.
    std::snprintf(text, sizeof text, "%d.%d s", tenths / 10, tenths % 10);
    return text;
}

std::string moves(std::int32_t count) { return std::to_string(count) + (count == 1 ? " move" : " moves"); }

// The verdict's part of the line: a tick or a cross, then what was done.
std::optional<std::string> verdict(const ShareLine::Facts& facts) {
    const std::string time = seconds(facts.tenthsPlayed);
    switch (facts.outcome) {
        case GameOutcome::Formed:
            return right + time + separator + moves(facts.moves) +
                   (facts.fewest ? " (fewest " + std::to_string(*facts.fewest) + ")" : "");
        case GameOutcome::ImpossibleRight:
            return right + time + separator + "called impossible";
        case GameOutcome::ImpossibleWrong:
            return wrong + time + separator + "called impossible, wrongly";
        case GameOutcome::WrongOrder:
            return wrong + time + separator + moves(facts.moves) + ", wrong order";
        case GameOutcome::OutOfTime:
            // Alone among the verdicts, this one gives no time played.
            return wrong + "out of time" + separator + moves(facts.moves);
        case GameOutcome::Left:
            // Leaves the switch for the empty result, which of() passes on.
            break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ShareLine::of(const Facts& facts) {
    const std::optional<std::string> told = verdict(facts);
    if (!told) {
        return std::nullopt;
    }
    const std::string game = facts.day ? facts.day->text() : "practice";
    return "Movra " + game + separator + facts.levelName + separator + *told;
}

}  // namespace kelvo
