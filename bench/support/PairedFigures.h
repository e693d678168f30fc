#pragma once

#include <vector>

// Figures (times, sizes) of something measured and of its reference, taken one right after the other many times so
// that both meet the machine alike: each one's median, and the median of their ratios pair by pair.
// Medians, because a busy machine stalls a few runs of either kind far longer than the rest.
// The middle of `values` (0 when there are none).
double median(std::vector<double> values);

class PairedFigures {
public:
    void add(double measured, double reference);

    double measured() const;
    double reference() const;
    double ratio() const;

private:
    std::vector<double> m_measured;
    std::vector<double> m_reference;
    std::vector<double> m_ratios;
};
