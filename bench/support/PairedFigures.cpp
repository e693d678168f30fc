/*
 * Keeps three lists with one entry per pair in each, and answers every question with the median of
 * one of them.
 */
#include "PairedFigures.h"

#include <algorithm>
#include <cstddef>

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    // An even count gives the upper of the two middle values: for 1, 2, 3, 4 it is index 2, so 3.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void PairedFigures::add(double measured, double reference)
{
    m_measured.push_back(measured);
    m_reference.push_back(reference);
    m_ratios.push_back(reference > 0 ? measured / reference : 0);
}

double PairedFigures::measured() const
{
    return median(m_measured);
}

double PairedFigures::reference() const
{
    return median(m_reference);
}

double PairedFigures::ratio() const
{
    return median(m_ratios);
}
