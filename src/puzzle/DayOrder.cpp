#include "puzzle/DayOrder.h"

#include <algorithm>
#include <string>

#include "puzzle/LevelOrders.h"

namespace kelvo {

namespace {

// The seed: FNV-1a's 64-bit hash of "YYYY-MM-DD key".
std::uint64_t seedOf(const CalendarDay& day, const Level& level) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : day.text() + " " + level.key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// SplitMix64 (Steele, Lea and Flood): fully specified, so every machine
// draws the same numbers from the same seed.
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // Evenly below count: draws that would favour the smallest values are
    // thrown back, those below 2^64 mod count.
    std::size_t below(std::size_t count) {
        const std::uint64_t n = count;
        const std::uint64_t favoured = (0 - n) % n;
        std::uint64_t drawn = next();
        while (drawn < favoured) {
            drawn = next();
        }
        return static_cast<std::size_t>(drawn % n);
    }

private:
    std::uint64_t state;
};

}  // namespace

std::vector<std::int32_t> DayOrder::of(const CalendarDay& day, const Level& level) {
    const LevelOrders orders(level);
    SplitMix64 draw(seedOf(day, level));
    if (level.deal == Deal::Cycle) {
        std::vector<LevelOrders::Order> every = orders.formable();
        every.insert(every.end(), orders.impossible().begin(), orders.impossible().end());
        std::sort(every.begin(), every.end());
        return every[draw.below(every.size())];
    }
    const bool formable = (draw.next() >> 63) == 0;
    const std::vector<LevelOrders::Order>& kind = formable ? orders.formable() : orders.impossible();
    return kind[draw.below(kind.size())];
}

}  // namespace kelvo
