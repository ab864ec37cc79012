/*
 * Converts table text with strtoll and strtod, then limits the result before narrowing it.
 */
#include "world/tables/TableNumbers.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

int32_t TableInt(const std::string& text)
{
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

float TableFloat(const std::string& text)
{
    double value = std::strtod(text.c_str(), nullptr);
    // Stays below the largest float, so the cast can't overflow; NaN and infinities also give 0.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
        return 0.0f;
    return static_cast<float>(value);
}
