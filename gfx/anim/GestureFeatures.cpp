/*
 * Takes a drawn stroke to a gesture name. ExtractFeatures reduces a copy of the stroke and
 * measures its segments; Recognize feeds those features to the network, lets ClassifyOutputs judge
 * the outputs and looks up the name.
 */
#include "gfx/anim/GestureFeatures.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/core/ConsoleColor.h"
#include "foundation/core/Log.h"

namespace Gesture {

namespace {

// The position is the network's output index, so reordering the names would make the same weights
// report other gestures.
const char* const kNames[kGestureCount] = {
    "up",
    "down",
    "up_down",
    "down_up",
    "right",
    "left",
    "right_left",
    "left_right",
    "down_right",
    "up_left",
    "rectangle",
    "down_left",
    "up_right",
    "left_arrow",
    "right-arrow",
    "zigzag",
    "down_arrow",
    "up_arrow",
    "down_left_cross",
    "down_right_cross",
    "helix",
    "triangle",
    "hour_glass",
    "flag",
    "circle",
    "wave",
    "N",
    "M",
    "W",
};

// Differences in 64 bits: screen positions are small, but nothing here may overflow.
float Distance(const StrokePoint& a, const StrokePoint& b)
{
    const float dx = static_cast<float>(static_cast<int64_t>(b.x) - a.x);
    const float dy = static_cast<float>(static_cast<int64_t>(b.y) - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

int32_t Midpoint(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) + b) / 2);
}

}  // namespace

bool GestureStroke::Add(StrokePoint point)
{
    if (IsFull())
        return false;
    points_.push_back(point);
    return true;
}

const char* GetGestureName(int32_t index)
{
    return index >= 0 && index < kGestureCount ? kNames[index] : nullptr;
}

NeuralNet MakeGestureNet()
{
    NeuralNet net{kFeatureCount, 32, kGestureCount};
    net.activation = Sigmoid;
    net.biasInput = kBiasInput;
    return net;
}

void ReduceStroke(std::vector<StrokePoint>& points)
{
    while (points.size() > static_cast<size_t>(kPointCount)) {
        const size_t n = points.size();
        size_t closest = 1;
        float smallest = Distance(points[1], points[2]);
        // The pairs run from (1, 2) to (n−3, n−2), which leaves out both end points. The strict
        // comparison below keeps the first of equally close pairs.
        for (size_t k = 2; k + 3 <= n; ++k) {
            const float d = Distance(points[k], points[k + 1]);
            if (d < smallest) {
                smallest = d;
                closest = k;
            }
        }
        // The midpoint overwrites the second point of the pair and the first is erased, so each
        // pass shortens the list by one and the loop ends.
        points[closest + 1] = {Midpoint(points[closest].x, points[closest + 1].x),
                               Midpoint(points[closest].y, points[closest + 1].y)};
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(closest));
    }
}

bool ExtractFeatures(const std::vector<StrokePoint>& stroke, GestureFeatures& features)
{
    if (stroke.size() < static_cast<size_t>(kPointCount))
        return false;
    // Reduced on a copy, so the caller's stroke keeps all its points.
    std::vector<StrokePoint> points(stroke);
    ReduceStroke(points);
    for (int32_t i = 0; i < kSegmentCount; ++i) {
        const int64_t dx = static_cast<int64_t>(points[i + 1].x) - points[i].x;
        const int64_t dy = static_cast<int64_t>(points[i + 1].y) - points[i].y;
        // Such a segment would divide by zero below.
        if (dx == 0 && dy == 0) {
            features.c[i] = 1.0f;
            features.s[i] = 0.0f;
            continue;
        }
        const float fx = static_cast<float>(dx);
        const float fy = static_cast<float>(dy);
        const float c = fy / std::sqrt(fx * fx + fy * fy);
        // Rounding must not take the root below zero.
        const float s = std::sqrt(std::fmax(0.0f, 1.0f - c * c));
        features.c[i] = c;
        // The root loses the direction, so the sign of dx restores it: a segment (3, 4) gives c
        // 0.8 and s 0.6, while (−3, 4) gives s −0.6.
        features.s[i] = dx < 0 ? -s : s;
    }
    return true;
}

// Works on its own copy of the outputs, because each winner is zeroed to find the next. Shares of
// 0.6 and 0.2 are clear and return the first index; 0.5 and 0.3 lie only 0.2 apart and return −1.
int32_t ClassifyOutputs(std::vector<float> outputs, GestureResult best[3])
{
    double total = 0.0;
    for (float v : outputs)
        total += v;
    for (int r = 0; r < 3; ++r) {
        best[r] = GestureResult{};
        if (outputs.empty())
            continue;
        size_t top = 0;
        for (size_t i = 1; i < outputs.size(); ++i) {
            if (outputs[i] > outputs[top])
                top = i;
        }
        best[r].index = static_cast<int32_t>(top);
        // The total was summed before any winner was zeroed, so all three shares refer to the same
        // sum. A total of 0 or less gives share 0 and therefore no gesture.
        best[r].share = total > 0.0 ? outputs[top] / total : 0.0;
        outputs[top] = 0.0f;
    }
    // Not-a-number shares fail both comparisons.
    if (best[0].index >= 0 && best[0].share > 0.25 && best[0].share - best[1].share > 0.25)
        return best[0].index;
    return -1;
}

// On false, name is left as it was. An unclear result still fills best, but a failed Forward
// leaves best untouched too.
bool Recognize(const NeuralNet& net, const GestureFeatures& features, GestureResult best[3], const char*& name)
{
    // The 16 c values come first and the 16 s values after them; weights fit only this order.
    std::vector<float> input(features.c, features.c + kSegmentCount);
    input.insert(input.end(), features.s, features.s + kSegmentCount);
    std::vector<float> output;
    if (!net.Forward(input, output))
        return false;
    const char* found = GetGestureName(ClassifyOutputs(std::move(output), best));
    if (!found)
        return false;
    name = found;
    Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kBrightCyan, "MouseGesture : %s\n", found);
    return true;
}

}  // namespace Gesture
