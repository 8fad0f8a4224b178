#pragma once

#include <QList>

#include <algorithm>

namespace Health {

// The middle value, or the mean of the middle two; 0 for no values.
template <typename T> double median(QList<T> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? double(values[n / 2]) : (double(values[n / 2 - 1]) + double(values[n / 2])) / 2.0;
}

} // namespace Health
