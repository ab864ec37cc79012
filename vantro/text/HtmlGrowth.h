// The growth rule of every dynamic array of the library: the step starts at 1 and is multiplied by
// 4 on each growth, up to 262,144; the capacity grows by the step, or by exactly what is missing
// when the step is too small.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>

struct HtmlGrowth {
    static constexpr uint32_t kMaxStep = 262144;

    uint32_t step = 1;

    // The capacity to allocate so that `needed` units fit; `capacity` when they already do.
    uint32_t NewCapacity(uint32_t capacity, uint64_t needed)
    {
        if (needed <= capacity)
            return capacity;
        if (needed > std::numeric_limits<uint32_t>::max())
            throw std::length_error("vantro: array too large");
        step = step >= kMaxStep ? kMaxStep : step * 4;
        if (step >= kMaxStep)
            step = kMaxStep;
        const uint64_t missing = needed - capacity;
        const uint64_t grown = uint64_t{capacity} + (missing > step ? missing : step);
        return grown > std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(needed)
                                                            : static_cast<uint32_t>(grown);
    }
};
