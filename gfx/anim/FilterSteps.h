// The arithmetic of the movement filters, apart from the windows they move: percent parameters,
// the carried fractions of "move", the 1/n approach of "moveto" and the bounds that stop a moved
// window from leaving the work area.
#pragma once

#include <cstdint>

namespace FilterSteps {

// A percent parameter as a share (10 → 0.1).
inline float Share(int32_t percent)
{
    return static_cast<float>(percent) / 100.0f;
}

// "move": adds size × percent / span to the carried fraction and takes its whole part (towards
// zero) out of it. 0 for an empty span.
int32_t CarryStep(float& fraction, int32_t size, int32_t percent, int32_t span);

// Where a window's centre goes when it is percent of the way across an area of that size, kept
// half a window from each edge: share × (area − size) + size / 2.
float AreaTarget(int32_t percent, int32_t area, int32_t size);

// Where a window's centre goes on a reference span [low, high] that it may overhang by half its
// size: (high + size − low) × share + low − size / 2.
float SpanTarget(int32_t percent, int32_t low, int32_t high, int32_t size);

// "moveto": the new left (or top) edge of a window of that size at pos whose centre covers 1/n of
// the way to target; n must be above 0, and n = 1 puts the centre on the target.
int32_t StepTowards(int32_t pos, int32_t size, float target, int32_t n);

// A step along one axis kept only when the moved edge stays inside [low, high].
float StepInside(float step, int32_t edge, float low, float high);

// A value kept inside [low, high] (low wins when the range is empty).
float Clamp(float value, float low, float high);

// The whole part of a step, towards zero; steps beyond the range of int stop at its ends.
int32_t WholeStep(float step);

}  // namespace FilterSteps
