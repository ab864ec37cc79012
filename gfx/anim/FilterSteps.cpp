/*
 * Computes window positions and steps for the movement filters without keeping state; the fraction
 * that CarryStep carries belongs to the caller. CarryStep and StepTowards both turn floats into
 * whole pixels through WholeStep.
 */
#include "gfx/anim/FilterSteps.h"

#include <cmath>
#include <cstdint>

namespace FilterSteps {

int32_t CarryStep(float& fraction, int32_t size, int32_t percent, int32_t span)
{
    if (span == 0)
        return 0;
    // Size 100, 10 percent and span 4 add 2.5 a call, so the steps are 2, 3, 2, 3 and the full 10
    // is reached.
    fraction += static_cast<float>(size) * Share(percent) / static_cast<float>(span);
    const int32_t whole = WholeStep(fraction);
    fraction -= static_cast<float>(whole);
    return whole;
}

float AreaTarget(int32_t percent, int32_t area, int32_t size)
{
    return Share(percent) * static_cast<float>(area - size) + static_cast<float>(size / 2);
}

float SpanTarget(int32_t percent, int32_t low, int32_t high, int32_t size)
{
    return static_cast<float>(high + size - low) * Share(percent) + static_cast<float>(low - size / 2);
}

int32_t StepTowards(int32_t pos, int32_t size, float target, int32_t n)
{
    const int32_t centre = pos + size / 2;
    const float moved = static_cast<float>(centre) + (target - static_cast<float>(centre)) / static_cast<float>(n);
    // The same truncated half is added and removed, so an odd size causes no drift.
    return WholeStep(moved) - size / 2;
}

float StepInside(float step, int32_t edge, float low, float high)
{
    const float moved = static_cast<float>(edge) + step;
    return (moved < low || moved > high) ? 0.0f : step;
}

float Clamp(float value, float low, float high)
{
    if (value > high)
        value = high;
    if (value < low)
        value = low;
    return value;
}

int32_t WholeStep(float step)
{
    if (!std::isfinite(step))
        return 0;
    // The limits are tested before the cast, which is undefined for values outside int; 2147483520
    // is the largest float below 2^31.
    if (step >= 2147483520.0f)
        return INT32_MAX;
    if (step <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(step);
}

}  // namespace FilterSteps
