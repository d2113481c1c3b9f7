// Times the search for the fewest moves (ShortestSolution::find) over the
// formable orders of the longest train: the reversed train, which parks
// every wagon before the first one leaves, and every formable order, of
// which it prints the slowest. Each order is searched several times and the
// median taken, so that a stray pause of the machine does not make one slow.
//
//   movra_solver_time [REPEATS]
//
// prints "reversed ORDER MICROSECONDS" and "slowest ORDER MICROSECONDS",
// the order's wagons joined by spaces.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "puzzle/ShortestSolution.h"

namespace {

using kelvo::LevelOrders;

double medianMicroseconds(const LevelOrders::Order& order, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const auto commands = kelvo::ShortestSolution::find(order);
        const auto end = std::chrono::steady_clock::now();
        if (!commands) {
            std::fprintf(stderr, "an order the level calls formable has no solution\n");
            std::exit(1);
        }
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string joined(const LevelOrders::Order& order) {
    std::string text;
    for (const std::int32_t wagon : order) {
        text += (text.empty() ? "" : " ") + std::to_string(wagon);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const kelvo::Level* longest = &kelvo::allLevels().front();
    for (const kelvo::Level& level : kelvo::allLevels()) {
        if (level.wagons > longest->wagons) longest = &level;
    }
    LevelOrders::Order reversed;
    for (std::int32_t wagon = longest->wagons; wagon >= 1; --wagon) {
        reversed.push_back(wagon);
    }
    std::printf("reversed %s %.1f\n", joined(reversed).c_str(), medianMicroseconds(reversed, repeats));
    const LevelOrders orders(*longest);
    LevelOrders::Order slowest;
    double slowestTime = -1;
    for (const LevelOrders::Order& order : orders.formable()) {
        const double time = medianMicroseconds(order, repeats);
        if (time > slowestTime) {
            slowestTime = time;
            slowest = order;
        }
    }
    std::printf("slowest %s %.1f\n", joined(slowest).c_str(), slowestTime);
    return 0;
}
