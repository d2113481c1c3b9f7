#include "puzzle/ShortestSolution.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_set>

#include "puzzle/StackConflict.h"
#include "puzzle/Yard.h"

namespace kelvo {

namespace {

constexpr CraneCommand everyCommand[] = {CraneCommand::RollIn,  CraneCommand::RollOut,  CraneCommand::Raise,
                                         CraneCommand::Lower,   CraneCommand::ToSiding, CraneCommand::ToTrack};

// A yard the search reached, with the yard before it and the command from
// there; the start's entry holds its yard alone.
struct Step {
    Yard yard;
    std::size_t from;
    CraneCommand command;
};

std::vector<CraneCommand> commandsTo(const std::vector<Step>& steps, std::size_t last) {
    std::vector<CraneCommand> commands;
    for (std::size_t at = last; at != 0; at = steps[at].from) {
        commands.push_back(steps[at].command);
    }
    std::reverse(commands.begin(), commands.end());
    return commands;
}

// A delivered wagon never comes back, so one that is not the next wanted
// is never tried: no shortest way passes through it. The wagons delivered
// so far are therefore the first wanted, and the search stops at the last.
bool deliversOutOfTurn(const Yard& yard, CraneCommand command, const std::vector<std::int32_t>& wanted) {
    const auto delivered = static_cast<std::size_t>(yard.outgoing().size());
    return command == CraneCommand::RollOut && yard.isHolding() && yard.heldWagon().number() != wanted[delivered];
}

bool delivered(const Yard& yard, const std::vector<std::int32_t>& wanted) {
    const WagonList& train = yard.outgoing();
    if (train.size() != static_cast<std::int32_t>(wanted.size())) {
        return false;
    }
    for (std::int32_t i = 0; i < train.size(); ++i) {
        if (train.at(i).number() != wanted[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Breadth first over the yards, each command carried out to its end as
// the play screen's animation would, so the first yard found with the
// wanted train is reached by the fewest commands. A yard reached before is
// never taken up again, since a shortest way passes no yard twice; that
// drops every command that changes nothing, such as raising a raised crane
// or lowering a lowered one over an empty track, and nothing else is pruned
// but the deliveries out of turn.
std::optional<std::vector<CraneCommand>> ShortestSolution::find(const std::vector<std::int32_t>& wanted) {
    if (StackConflict::find(wanted)) {
        return std::nullopt;
    }
    Yard start;
    for (std::int32_t number = 1; number <= static_cast<std::int32_t>(wanted.size()); ++number) {
        start.addWagon(Wagon(number, ""));
    }
    std::vector<Step> steps{{start, 0, CraneCommand::Raise}};
    std::unordered_set<std::string> seen{start.describe()};
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const Yard yard = steps[at].yard;
        if (delivered(yard, wanted)) {
            return commandsTo(steps, at);
        }
        for (CraneCommand command : everyCommand) {
            if (deliversOutOfTurn(yard, command, wanted)) {
                continue;
            }
            Yard next = yard;
            if (!next.obey(command, true)) {
                continue;
            }
            next.finish();
            if (seen.insert(next.describe()).second) {
                steps.push_back({next, at, command});
            }
        }
    }
    return std::nullopt;
}

}  // namespace kelvo
