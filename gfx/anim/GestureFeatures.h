// The Windows-free half of the pet window's mouse gestures: the stroke drawn with the right
// button, its reduction to 17 points (16 segments), the 32 direction features of the segments,
// and their classification by the 32-32-29 network into one of 29 named gestures. The window
// collects the points and fires the event; everything between is here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/anim/NeuralNet.h"

namespace Gesture {

constexpr int32_t kSegmentCount = 16;
constexpr int32_t kPointCount = 17;
constexpr size_t kMaxStrokePoints = 256;
constexpr int32_t kFeatureCount = 2 * kSegmentCount;
constexpr int32_t kGestureCount = 29;
// What the gesture window gives its network as bias input.
constexpr float kBiasInput = 0.5f;
// The weight file of the 32-32-29 network: 2013 numbers of 4 bytes.
constexpr size_t kWeightCount = 33 * 32 + 33 * 29;
constexpr size_t kWeightFileSize = kWeightCount * 4;

// A position on the screen (y grows downwards).
struct StrokePoint {
    int32_t x;
    int32_t y;
};

inline bool operator==(const StrokePoint& a, const StrokePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// The points of one right-button stroke: the first 256, later ones are dropped.
class GestureStroke {
public:
    // False (point dropped) when the stroke is full.
    bool Add(StrokePoint point);
    void Clear() { points_.clear(); }
    size_t Size() const { return points_.size(); }
    bool IsFull() const { return points_.size() >= kMaxStrokePoints; }
    const std::vector<StrokePoint>& GetPoints() const { return points_; }

private:
    std::vector<StrokePoint> points_;
};

// c[i] is the cosine-like and s[i] the sine-like feature of segment i: (0, 1) to the right,
// (1, 0) down, (0, −1) to the left, (−1, 0) up; a segment of no length gives (1, 0).
struct GestureFeatures {
    float c[kSegmentCount];
    float s[kSegmentCount];
};

// One of the three best outputs: its index and its share of the sum of all outputs.
struct GestureResult {
    int32_t index = -1;
    double share = 0.0;
};

// The gesture names by output index; null outside 0..28.
const char* GetGestureName(int32_t index);

// The network of the gesture window: layers 32, 32, 29, the sigmoid, bias input 0.5, weights 0
// until a weight file is read.
NeuralNet MakeGestureNet();

// Merges neighbouring points until 17 are left: each time the closest pair among the inner
// points (the first and the last point never move) becomes its midpoint. Fewer points stay.
void ReduceStroke(std::vector<StrokePoint>& points);

// The features of a stroke reduced to 17 points; false for a stroke of fewer than 17 points.
bool ExtractFeatures(const std::vector<StrokePoint>& stroke, GestureFeatures& features);

// Picks the three best outputs (the first of equal ones wins; each is then counted as 0) into
// best and returns the index of the recognised gesture, or −1 when the result is not clear: the
// best share must exceed 0.25 and the second by more than 0.25.
int32_t ClassifyOutputs(std::vector<float> outputs, GestureResult best[3]);

// Runs the network on the features and classifies its outputs; on success name is the gesture's
// name, and the line "[CPP] MouseGesture : <name>" is printed in bright cyan.
bool Recognize(const NeuralNet& net, const GestureFeatures& features, GestureResult best[3], const char*& name);

}  // namespace Gesture
