#pragma once

#include <cstddef>
#include <cstdint>
#include <random>

namespace platform::testing {

// Random choices that a seed repeats exactly, on any machine: the draws are made here rather than by
// the standard distributions, whose results differ between libraries.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed)
        : m_engine(seed)
    {
    }

    // A whole number from 0 to `count` - 1; 0 when `count` is 0.
    std::size_t below(std::size_t count) { return count == 0 ? 0 : static_cast<std::size_t>(m_engine() % count); }
    // A number from 0 up to (not including) 1.
    double unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    double between(double low, double high) { return low + (high - low) * unit(); }
    bool chance(double probability) { return unit() < probability; }
    template<typename Container>
    const auto& pick(const Container& items)
    {
        return items[below(items.size())];
    }

private:
    std::mt19937_64 m_engine;
};

} // namespace platform::testing
