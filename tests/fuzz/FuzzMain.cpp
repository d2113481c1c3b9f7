// The fuzzer. Without arguments it plays MOVRA_FUZZ_RUNS scripts of
// MOVRA_FUZZ_EVENTS steps, made from the seeds MOVRA_FUZZ_SEED on, each in a
// child process of its own; the first failure is shrunk and printed with its
// seed. The same settings may be given as --seed, --runs and --events; the
// environment wins, so that a long run needs no other command line.
//
//   movra_fuzz [--seed S] [--runs R] [--events N] [--check-frames]
//              [--reach-at-least games=G,verdicts=V,moves=M,pauses=P,whys=W,catchups=C,longtrains=L]
//   movra_fuzz --replay FILE [--progress FILE]   plays one script in-process
//   movra_fuzz --print SEED EVENTS               prints the script of a seed
//
// With --check-frames (or MOVRA_FUZZ_CHECK_FRAMES=1), every run of frames
// that ends on a frame the game did not draw also compares the window with a
// full redraw of the scene, so that no change goes undrawn.
//
// With --reach-at-least, the run also fails when its scripts, all together,
// brought fewer games into play, fewer verdicts, fewer wagon moves, fewer
// pauses, fewer verdicts explained, fewer redraws that caught up on
// several steps of a move or fewer games of a longer train than the
// classic's than given, so that a change to the script maker
// cannot quietly leave the game's deeper states unvisited.
//
// The scripts switch fullscreen and resize the window, so they are meant
// for a display with a window manager (tests/fuzz/with_window_manager.py).
//
// Further settings: MOVRA_FUZZ_IGNORE (invariants to look past, separated by
// commas), MOVRA_FUZZ_TIMEOUT (seconds a step may take),
// MOVRA_FUZZ_SHRINK_SECONDS (time for shrinking) and MOVRA_FUZZ_KEEP_GOING
// (go on with the next seeds after a failure).
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "fuzz/ChildRun.h"
#include "fuzz/GameRunner.h"
#include "fuzz/PlayTally.h"
#include "fuzz/Script.h"
#include "fuzz/ScriptMaker.h"
#include "fuzz/Shrinker.h"

namespace kelvo::test {
namespace {

constexpr int brokenInvariantCode = 3;
constexpr int unjudgedCode = 4;

struct Settings {
    std::uint64_t seed = 1;
    int runs = 1;
    int events = 2000;
    PlayTally::Reach leastReach;
};

// The line by which a child tells the parent how far its script got.
const char* const reachMarker = "reached: ";

long long setting(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoll(value) : fallback;
}

std::set<std::string> ignoredInvariants() {
    std::set<std::string> names;
    const char* value = std::getenv("MOVRA_FUZZ_IGNORE");
    std::stringstream list(value ? value : "");
    std::string name;
    while (std::getline(list, name, ',')) {
        if (!name.empty()) names.insert(name);
    }
    return names;
}

// Plays a script in this process; the exit code tells the parent how it went.
int replay(const std::string& path, const std::string& progressPath) {
    std::vector<Step> steps;
    std::string problem;
    if (!readScript(path, steps, problem)) {
        std::printf("unjudged: %s\n", problem.c_str());
        return unjudgedCode;
    }
    const int progress = progressPath.empty() ? -1 : open(progressPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    GameRunner runner(ignoredInvariants(), setting("MOVRA_FUZZ_CHECK_FRAMES", 0) != 0);
    if (!runner.start(problem)) {
        std::printf("unjudged: %s\n", problem.c_str());
        return unjudgedCode;
    }
    const int broken = runner.play(steps, [progress](int index) {
        const std::int32_t step = index;
        if (progress >= 0 && pwrite(progress, &step, sizeof step, 0) != sizeof step) {
            std::perror("progress");
        }
    });
    if (broken < 0) {
        const PlayTally::Reach reach = runner.reach();
        std::printf("all %zu steps held: %s; %d catch-ups\n%s%d games, %d verdicts, %d moves, %d pauses, %d whys, "
                    "%d catch-ups, %d long trains\n",
                    steps.size(), runner.tally().summary().c_str(), reach.catchUps, reachMarker, reach.games,
                    reach.verdicts, reach.moves, reach.pauses, reach.whys, reach.catchUps, reach.longTrains);
        return 0;
    }
    const Violation& first = runner.violations().front();
    if (first.invariant == "environment") {
        std::printf("unjudged: %s\n", first.detail.c_str());
        std::fflush(stdout);
        std::_Exit(unjudgedCode);
    }
    std::printf("invariant broken: %s at step %d (%s): %s\n", first.invariant.c_str(), broken + 1,
                steps[broken].line().c_str(), first.detail.c_str());
    std::fflush(stdout);
    // The application is left as it broke; only a clean run is checked for leaks.
    std::_Exit(brokenInvariantCode);
}

std::string ownPath() {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, length) : std::string();
}

// The line of the child's output that holds the marker, after whatever the
// libraries printed around it.
std::string lineWith(const std::string& output, const std::string& marker) {
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t begin = output.rfind('\n', at);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    return output.substr(from, output.find('\n', at) - from);
}

// How far a child's script got, from the line it ends with.
PlayTally::Reach reachIn(const std::string& output) {
    PlayTally::Reach reach;
    const std::string line = lineWith(output, reachMarker);
    if (!line.empty()) {
        std::sscanf(line.c_str() + line.find(reachMarker) + std::strlen(reachMarker),
                    "%d games, %d verdicts, %d moves, %d pauses, %d whys, %d catch-ups, %d long trains",
                    &reach.games, &reach.verdicts, &reach.moves, &reach.pauses, &reach.whys, &reach.catchUps,
                    &reach.longTrains);
    }
    return reach;
}

// Whether the scripts, all together, reached what was asked; what fell
// short is printed.
bool reachedEnough(const PlayTally::Reach& reached, const PlayTally::Reach& least) {
    std::printf("reached in all: %d games in play, %d verdicts, %d wagon moves, %d pauses, %d verdicts explained, "
                "%d redraws that caught up, %d games of a longer train\n",
                reached.games, reached.verdicts, reached.moves, reached.pauses, reached.whys, reached.catchUps,
                reached.longTrains);
    bool enough = true;
    for (const auto& [what, got, wanted] : {std::make_tuple("games", reached.games, least.games),
                                            std::make_tuple("verdicts", reached.verdicts, least.verdicts),
                                            std::make_tuple("moves", reached.moves, least.moves),
                                            std::make_tuple("pauses", reached.pauses, least.pauses),
                                            std::make_tuple("whys", reached.whys, least.whys),
                                            std::make_tuple("catch-ups", reached.catchUps, least.catchUps),
                                            std::make_tuple("long trains", reached.longTrains, least.longTrains)}) {
        if (got < wanted) {
            std::printf("fuzz: the scripts reached %d %s, fewer than the %d asked for\n", got, what, wanted);
            enough = false;
        }
    }
    return enough;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Shrinks a failing script and prints the seed, the fault and the shortest
// script found, ready for --replay.
void reportFailure(ChildRun& child, std::uint64_t seed, const std::vector<Step>& steps, const ChildVerdict& failure) {
    std::cout << "seed " << seed << " FAILED at step " << failure.lastStep + 1 << " of " << steps.size() << ": "
              << failure.signature << "\n"
              << failure.output << std::flush;
    const auto start = std::chrono::steady_clock::now();
    const int firstRun = child.runs();
    std::vector<Step> failing = steps;
    if (failure.lastStep >= 0 && failure.lastStep + 1 < static_cast<int>(steps.size())) {
        failing.erase(failing.begin() + failure.lastStep + 1, failing.end());
    }
    const bool leak = failure.signature.rfind("LeakSanitizer", 0) == 0;
    // The shrinker comes back to scripts it has tried; each is played once.
    std::map<std::string, bool> tried;
    Shrinker shrinker(
        [&](const std::vector<Step>& candidate) {
            const std::string text = scriptText(candidate);
            auto known = tried.find(text);
            if (known != tried.end()) {
                return known->second;
            }
            // A leak is the game's only if its stack names the game's code.
            const ChildVerdict verdict = child.run(candidate, !leak);
            return tried[text] = verdict.failed && verdict.signature == failure.signature;
        },
        std::chrono::seconds(setting("MOVRA_FUZZ_SHRINK_SECONDS", 900)));
    const std::vector<Step> shrunk = shrinker.shrink(failing);
    const ChildVerdict last = child.run(shrunk, false);
    std::cout << "shrunk from " << steps.size() << " to " << shrunk.size() << " steps in " << child.runs() - firstRun
              << " runs, " << static_cast<int>(secondsSince(start)) << " s"
              << (shrinker.finished() ? "" : " (time was up: not minimal)") << "; it fails with: " << last.signature
              << "\n"
              << last.output << "--- seed " << seed << ", shrunk script (movra_fuzz --replay FILE) ---\n"
              << scriptText(shrunk) << "--- end ---" << std::endl;
}

int fuzz(Settings settings) {
    settings.seed = setting("MOVRA_FUZZ_SEED", settings.seed);
    settings.runs = setting("MOVRA_FUZZ_RUNS", settings.runs);
    settings.events = setting("MOVRA_FUZZ_EVENTS", settings.events);
    const bool keepGoing = setting("MOVRA_FUZZ_KEEP_GOING", 0) != 0;
    // A redraw of the sanitized game takes a few milliseconds and a step
    // holds up to 130 of them; a step, or the start-up, that takes a minute
    // is stuck.
    ChildRun child(ownPath(), setting("MOVRA_FUZZ_TIMEOUT", 60));
    int passed = 0;
    int failed = 0;
    int replayed = 0;
    int leakCheckCrashes = 0;
    PlayTally::Reach reached;
    for (int run = 0; run < settings.runs; ++run) {
        const std::uint64_t seed = settings.seed + run;
        const std::vector<Step> steps = ScriptMaker(seed).make(settings.events);
        const auto start = std::chrono::steady_clock::now();
        ChildVerdict verdict = child.run(steps, false);
        // The leak check's own thread now and then crashes at exit, and a
        // second run of the same script does not; only a script that makes
        // it crash again fails. The crashes are counted over the whole run,
        // since a crash at exit that comes only sometimes could hide here.
        if (verdict.signature == leakCheckCrashedSignature) {
            ++leakCheckCrashes;
            ++replayed;
            std::printf("seed %llu: the leak check crashed at exit; the script is played again\n",
                        static_cast<unsigned long long>(seed));
            verdict = child.run(steps, false);
            if (verdict.signature == leakCheckCrashedSignature) {
                ++leakCheckCrashes;
            }
        }
        if (!verdict.failed) {
            ++passed;
            const PlayTally::Reach reach = reachIn(verdict.output);
            reached.games += reach.games;
            reached.verdicts += reach.verdicts;
            reached.moves += reach.moves;
            reached.pauses += reach.pauses;
            reached.whys += reach.whys;
            reached.catchUps += reach.catchUps;
            reached.longTrains += reach.longTrains;
            std::printf("seed %llu: %.1f s, %s\n", static_cast<unsigned long long>(seed), secondsSince(start),
                        lineWith(verdict.output, "steps held").c_str());
            std::fflush(stdout);
            continue;
        }
        ++failed;
        reportFailure(child, seed, steps, verdict);
        if (!keepGoing) {
            break;
        }
    }
    std::printf("fuzz: %d passed, %d failed, %d replayed after the leak check crashed\n", passed, failed, replayed);
    // Once is the leak checker's own rare fault; more often, something of
    // ours crashes at exit.
    if (leakCheckCrashes > 1) {
        std::printf("fuzz: the leak check crashed %d times in one run, more than its own rare fault explains\n",
                    leakCheckCrashes);
        return 1;
    }
    if (failed > 0) {
        return 1;
    }
    return reachedEnough(reached, settings.leastReach) ? 0 : 1;
}

// "games=G,verdicts=V,moves=M,pauses=P,whys=W,catchups=C", each part optional.
bool parseReach(const std::string& text, PlayTally::Reach& least) {
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos) return false;
        const std::string name = part.substr(0, equals);
        const int value = std::atoi(part.c_str() + equals + 1);
        if (name == "games") {
            least.games = value;
        } else if (name == "verdicts") {
            least.verdicts = value;
        } else if (name == "moves") {
            least.moves = value;
        } else if (name == "pauses") {
            least.pauses = value;
        } else if (name == "whys") {
            least.whys = value;
        } else if (name == "catchups") {
            least.catchUps = value;
        } else if (name == "longtrains") {
            least.longTrains = value;
        } else {
            return false;
        }
    }
    return true;
}

int usage() {
    std::fputs(
        "usage: movra_fuzz [--seed S] [--runs R] [--events N] [--check-frames]\n"
        "                  [--reach-at-least games=G,verdicts=V,moves=M,pauses=P,whys=W,catchups=C,longtrains=L]\n"
        "       movra_fuzz --replay FILE [--progress FILE]\n"
        "       movra_fuzz --print SEED EVENTS\n",
        stderr);
    return 2;
}

}  // namespace
}  // namespace kelvo::test

int main(int argc, char** argv) {
    using namespace kelvo::test;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--replay") {
        if (args.size() != 2 && !(args.size() == 4 && args[2] == "--progress")) return usage();
        return replay(args[1], args.size() == 4 ? args[3] : "");
    }
    if (!args.empty() && args[0] == "--print") {
        if (args.size() != 3) return usage();
        std::cout << scriptText(ScriptMaker(std::stoull(args[1])).make(std::stoi(args[2])));
        return 0;
    }
    std::vector<std::string> options = args;
    const auto checkFrames = std::find(options.begin(), options.end(), "--check-frames");
    if (checkFrames != options.end()) {
        // The scripts are played by child processes, which read it from here.
        setenv("MOVRA_FUZZ_CHECK_FRAMES", "1", 1);
        options.erase(checkFrames);
    }
    Settings settings;
    for (std::size_t i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == "--seed") {
            settings.seed = std::stoull(options[i + 1]);
        } else if (options[i] == "--runs") {
            settings.runs = std::stoi(options[i + 1]);
        } else if (options[i] == "--events") {
            settings.events = std::stoi(options[i + 1]);
        } else if (options[i] == "--reach-at-least") {
            if (!parseReach(options[i + 1], settings.leastReach)) return usage();
        } else {
            return usage();
        }
    }
    if (options.size() % 2 != 0) return usage();
    return fuzz(settings);
}
