#include "puzzle/ShortestSolution.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <tuple>

namespace kelvo {

namespace {

constexpr CraneCommand everyCommand[] = {CraneCommand::RollIn,  CraneCommand::RollOut,  CraneCommand::Raise,
                                         CraneCommand::Lower,   CraneCommand::ToSiding, CraneCommand::ToTrack};

// Where the play screen stands between two commands: the puzzle's tracks as
// Puzzle keeps them, and the crane. A Puzzle cannot be copied, its tracks
// being linked lists that forbid it, so the yard has the tracks and the
// four moves of its own, each refusing what Puzzle's refuses; the commands
// call them as the play screen's keys and arrival steps call Puzzle's.
struct Yard {
    std::vector<std::int32_t> incoming;  // front first
    std::vector<std::int32_t> siding;    // top first
    std::vector<std::int32_t> outgoing;  // delivered, first first
    std::int32_t held = -1;
    bool atSiding = false;
    bool lowered = false;
    // The held wagon hangs on the crane rather than standing under it.
    bool hanging = false;

    bool operator<(const Yard& other) const {
        return std::tie(incoming, siding, outgoing, held, atSiding, lowered, hanging) <
               std::tie(other.incoming, other.siding, other.outgoing, other.held, other.atSiding, other.lowered,
                        other.hanging);
    }

    bool holding() const { return held != -1; }

    // Puzzle's takeFromIncoming and takeFromSiding: the front wagon of the
    // track, unless it is empty or the crane already holds one.
    bool takeFrom(std::vector<std::int32_t>& track) {
        if (track.empty() || holding()) {
            return false;
        }
        held = track.front();
        track.erase(track.begin());
        return true;
    }

    bool dropOnSiding() {
        if (!holding()) {
            return false;
        }
        siding.insert(siding.begin(), held);
        held = -1;
        return true;
    }

    bool deliver() {
        if (!holding()) {
            return false;
        }
        outgoing.push_back(held);
        held = -1;
        return true;
    }

    // Whether the play screen accepts the command here; if so, its effect.
    // The game is over only once every wagon has left, so A and D need not
    // ask. A delivered wagon never comes back, so one that is not the next
    // wanted is refused too: no shortest way passes through it.
    bool obey(CraneCommand command, const std::vector<std::int32_t>& wanted) {
        const bool downAtTrack = lowered && !atSiding;
        switch (command) {
            case CraneCommand::RollIn:
                return !downAtTrack && takeFrom(incoming);
            case CraneCommand::RollOut:
                if (downAtTrack || !holding() || hanging || held != wanted[outgoing.size()]) {
                    return false;
                }
                return deliver();
            case CraneCommand::Raise:
                lowered = false;
                return true;
            case CraneCommand::Lower:
                lowered = true;
                arrive();
                return true;
            case CraneCommand::ToSiding:
                if (lowered || atSiding) {
                    return false;
                }
                atSiding = true;
                return true;
            case CraneCommand::ToTrack:
                if (lowered || !atSiding) {
                    return false;
                }
                atSiding = false;
                return true;
        }
        return false;
    }

    // The crane has come down. At the track station it hooks the standing
    // wagon or sets the hanging one down, which the puzzle does not see; the
    // siding is a stack that a hanging wagon is put on and an empty crane
    // takes the top wagon from.
    void arrive() {
        if (!atSiding) {
            if (holding()) {
                hanging = !hanging;
            }
        } else if (holding()) {
            if (hanging && dropOnSiding()) {
                hanging = false;
            }
        } else if (takeFrom(siding)) {
            hanging = true;
        }
    }
};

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

}  // namespace

// Breadth first over the yards, so the first one found with the wanted
// train is reached by the fewest commands. A yard reached before is never
// taken up again, since a shortest way passes no yard twice; that drops
// every command that changes nothing, such as raising a raised crane or
// lowering a lowered one over an empty track, and nothing else is pruned.
std::optional<std::vector<CraneCommand>> ShortestSolution::find(const std::vector<std::int32_t>& wanted) {
    Yard start;
    for (std::int32_t number = 1; number <= static_cast<std::int32_t>(wanted.size()); ++number) {
        start.incoming.push_back(number);
    }
    std::vector<Step> steps{{start, 0, CraneCommand::Raise}};
    std::set<Yard> seen{start};
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const Yard yard = steps[at].yard;
        if (yard.outgoing == wanted) {
            return commandsTo(steps, at);
        }
        for (CraneCommand command : everyCommand) {
            Yard next = yard;
            if (next.obey(command, wanted) && seen.insert(next).second) {
                steps.push_back({next, at, command});
            }
        }
    }
    return std::nullopt;
}

}  // namespace kelvo
