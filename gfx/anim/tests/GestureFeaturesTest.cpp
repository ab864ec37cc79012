/*
 * Checks gesture recognition from raw points to a name. A stroke is collected, reduced to 17
 * points, turned into one direction per segment and run through a neural network, whose outputs
 * are judged for a clear winner. The steps are first tested apart, then chained in that order on
 * synthetic strokes, once with hand-set weights that can be worked out on paper and once with the
 * weight file from the source tree. The tests share no state.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/anim/GestureFeatures.h"

namespace {

using Gesture::GestureFeatures;
using Gesture::GestureResult;
using Gesture::StrokePoint;

// Positions stay positive, so merged midpoints round alike in x and y.
std::vector<StrokePoint> Line(int32_t count, int32_t dx, int32_t dy)
{
    // The first point is (2000, 3000) whatever the step, so count points span count - 1 steps:
    // Line(3, 10, 0) ends at x = 2020.
    std::vector<StrokePoint> points;
    for (int32_t i = 0; i < count; ++i)
        points.push_back({2000 + i * dx, 3000 + i * dy});
    return points;
}

// A network that knows the four straight strokes: hidden neuron 0 fires when the s features sum
// to more than 12 (to the right), 1 below -12 (left), 2 when the c features do (down), 3 (up);
// output "right", "left", "down" and "up" each follow their hidden neuron, the rest stay low.
// Bias weights are doubled: the gesture network's bias input is 0.5.
NeuralNet StraightStrokeNet()
{
    // Weights are stored neuron by neuron, the bias first and then the inputs, so input i of
    // hidden neuron h sits at h * in + 1 + i.
    NeuralNet net = Gesture::MakeGestureNet();
    std::vector<float>& w = net.GetWeights();
    const int in = Gesture::kFeatureCount + 1;
    const struct {
        int firstInput;
        float sign;
        int output;
    } detectors[] = {{16, 1.0f, 4}, {16, -1.0f, 5}, {0, 1.0f, 1}, {0, -1.0f, 0}};
    for (int h = 0; h < 4; ++h) {
        // -24 times the bias input 0.5 gives -12. A stroke straight to the right has sixteen s
        // values of 1, so neuron 0 sums to 16 - 12 = 4 and neuron 1 to -16 - 12 = -28.
        w[h * in] = -24.0f;
        for (int i = 0; i < 16; ++i)
            w[h * in + 1 + detectors[h].firstInput + i] = detectors[h].sign;
    }
    // The output rows follow the 32 hidden rows and are just as long, since there are as many
    // hidden neurons as features.
    const int outputs = 32 * in;
    for (int o = 0; o < Gesture::kGestureCount; ++o)
        w[outputs + o * in] = -20.0f;
    // The bias adds -6, so the output sum is about -6 while its hidden neuron is near 0 and about
    // 6 when it is near 1.
    for (int h = 0; h < 4; ++h) {
        w[outputs + detectors[h].output * in] = -12.0f;
        w[outputs + detectors[h].output * in + 1 + h] = 12.0f;
    }
    return net;
}

// Points 256 to 299 must be refused without touching the stored ones, hence the check of the last
// point. Clear must make a full stroke accept points again.
TEST(GestureFeaturesTest, StrokeKeepsItsFirst256Points)
{
    Gesture::GestureStroke stroke;
    for (int32_t i = 0; i < 300; ++i)
        EXPECT_EQ(i < 256, stroke.Add({i, -i}));
    ASSERT_EQ(256u, stroke.Size());
    EXPECT_TRUE(stroke.IsFull());
    EXPECT_EQ((StrokePoint{255, -255}), stroke.GetPoints().back());
    stroke.Clear();
    EXPECT_EQ(0u, stroke.Size());
    EXPECT_TRUE(stroke.Add({1, 1}));
}

// For a straight stroke c is dy / length and s is dx / length: (0, 3) gives 1 and 0, (4, 4) gives
// about 0.707 for both. Steps of 3 and of 1000 must give the same features.
TEST(GestureFeaturesTest, StraightStrokesGiveTheirDirection)
{
    struct Case {
        const char* name;
        int32_t dx, dy;
        float c, s;
        // Merged midpoints are truncated, which bends long diagonals a little.
        float tolerance;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"right", 3, 0, 0.0f, 1.0f, 1e-6f},         {"down", 0, 3, 1.0f, 0.0f, 1e-6f},
        {"left", -3, 0, 0.0f, -1.0f, 1e-6f},        {"up", 0, -3, -1.0f, 0.0f, 1e-6f},
        {"long right", 1000, 0, 0.0f, 1.0f, 1e-6f}, {"down right", 4, 4, h, h, 1e-6f},
        {"down left", -4, 4, h, -h, 0.01f},         {"up left", -5, -5, -h, -h, 1e-6f},
    };
    for (const Case& t : cases) {
        // 17 points are used as they are, 18 need one merge and 256 need many, so the direction
        // has to survive merging.
        for (int32_t count : {17, 18, 40, 256}) {
            GestureFeatures f;
            ASSERT_TRUE(Gesture::ExtractFeatures(Line(count, t.dx, t.dy), f)) << t.name;
            for (int i = 0; i < Gesture::kSegmentCount; ++i) {
                EXPECT_NEAR(t.c, f.c[i], t.tolerance) << t.name << " " << count << " segment " << i;
                EXPECT_NEAR(t.s, f.s[i], t.tolerance) << t.name << " " << count << " segment " << i;
            }
        }
    }
}

TEST(GestureFeaturesTest, RepeatedPointGivesOneZero)
{
    std::vector<StrokePoint> points = Line(16, 10, 0);
    // The copy makes exactly 17 points, so no merge removes the pair and segment 3 has length
    // zero. It must come out as c = 1, s = 0, like a step straight down, and not as the result of
    // a division by zero.
    points.insert(points.begin() + 4, points[3]);
    GestureFeatures f;
    ASSERT_TRUE(Gesture::ExtractFeatures(points, f));
    for (int i = 0; i < Gesture::kSegmentCount; ++i) {
        EXPECT_EQ(i == 3 ? 1.0f : 0.0f, f.c[i]) << i;
        EXPECT_EQ(i == 3 ? 0.0f : 1.0f, f.s[i]) << i;
    }
}

TEST(GestureFeaturesTest, TooShortStrokeHasNoFeatures)
{
    // Sixteen points make 15 segments, one fewer than the features need.
    GestureFeatures f;
    EXPECT_FALSE(Gesture::ExtractFeatures({}, f));
    EXPECT_FALSE(Gesture::ExtractFeatures(Line(1, 0, 0), f));
    EXPECT_FALSE(Gesture::ExtractFeatures(Line(16, 5, 5), f));
}

TEST(GestureFeaturesTest, ReductionMergesTheClosestInnerPair)
{
    // 18 points 10 apart on a line, but for one closer pair.
    struct Case {
        const char* name;
        std::vector<StrokePoint> points;
        std::vector<StrokePoint> expected;
    };
    std::vector<Case> cases;
    {
        // Points 5 and 6 are closest; their midpoint truncates towards zero (-9 / 2 is -4).
        Case c{"closest pair", Line(18, 10, 0), {}};
        // Shifting all later points too closes the gap between 5 and 6 alone; the others stay 10
        // or more. The midpoint's x is (2050 + 2053) / 2 = 2051, truncated.
        for (size_t i = 6; i < 18; ++i)
            c.points[i].x -= 7;
        c.points[5].y = -3;
        c.points[6].y = -6;
        c.expected = c.points;
        c.expected[6] = {(c.points[5].x + c.points[6].x) / 2, -4};
        c.expected.erase(c.expected.begin() + 5);
        cases.push_back(c);
    }
    {
        // The first and the last point never merge, even when they are the closest pairs.
        Case c{"ends stay", Line(18, 10, 0), {}};
        // Both end pairs are now 0 apart, yet points 8 and 9, which are 6 apart, must merge
        // instead, at x = 2083.
        c.points[1] = c.points[0];
        c.points[16] = c.points[17];
        c.points[9].x = c.points[8].x + 6;
        c.expected = c.points;
        c.expected[9] = {c.points[8].x + 3, c.points[8].y};
        c.expected.erase(c.expected.begin() + 8);
        cases.push_back(c);
    }
    {
        // All pairs equal: the first inner pair (1, 2) wins.
        Case c{"tie", Line(18, -10, 0), {}};
        c.expected = c.points;
        // Points 1 and 2 lie at x = 1990 and 1980 and merge at 1985; a later pair at the same
        // distance must not replace them.
        c.expected[2] = {c.points[1].x - 5, c.points[1].y};
        c.expected.erase(c.expected.begin() + 1);
        cases.push_back(c);
    }
    {
        // Exactly 17 points stay as they are.
        Case c{"seventeen", Line(17, 3, 7), Line(17, 3, 7)};
        cases.push_back(c);
    }
    for (Case& c : cases) {
        Gesture::ReduceStroke(c.points);
        EXPECT_EQ(c.expected, c.points) << c.name;
    }

    // A long stroke keeps its ends.
    std::vector<StrokePoint> long_stroke = Line(256, 2, -1);
    const StrokePoint first = long_stroke.front();
    const StrokePoint last = long_stroke.back();
    Gesture::ReduceStroke(long_stroke);
    ASSERT_EQ(17u, long_stroke.size());
    EXPECT_EQ(first, long_stroke.front());
    EXPECT_EQ(last, long_stroke.back());
}

TEST(GestureFeaturesTest, NamesByOutputIndex)
{
    // Valid indexes run from 0 to 28. Null is expected for -1, which ClassifyOutputs returns when
    // nothing wins, and for 29, the first index past the end.
    const struct {
        int32_t index;
        const char* name;
    } cases[] = {{0, "up"},          {4, "right"}, {13, "left_arrow"}, {14, "right-arrow"}, {19, "down_right_cross"},
                 {22, "hour_glass"}, {26, "N"},    {28, "W"},          {-1, nullptr},       {29, nullptr}};
    for (const auto& c : cases) {
        const char* name = Gesture::GetGestureName(c.index);
        if (c.name) {
            EXPECT_STREQ(c.name, name) << c.index;
        } else {
            EXPECT_EQ(nullptr, name) << c.index;
        }
    }
}

TEST(GestureFeaturesTest, ClassificationNeedsAClearWinner)
{
    struct Case {
        const char* name;
        std::vector<float> outputs;
        int32_t expected;
        int32_t best[3];
    };
    // The hand-written outputs sum to 1 and so can be read as shares: 0.5 against 0.3 is too
    // close, and 0.24 against 0.19 is too small. The ranking is filled even when the result is -1,
    // with equal outputs in index order; for all zeros the three ranks report index 0.
    std::vector<Case> cases = {
        {"all equal", std::vector<float>(29, 0.5f), -1, {0, 1, 2}},
        {"clear", {0.1f, 0.1f, 0.6f, 0.2f}, 2, {2, 3, 0}},
        {"second too close", {0.3f, 0.5f, 0.2f}, -1, {1, 0, 2}},
        {"best too small", {0.24f, 0.0f, 0.0f, 0.0f, 0.19f, 0.19f, 0.19f, 0.19f}, -1, {0, 4, 5}},
        {"first of equals", {0.0f, 0.05f, 0.05f, 0.9f}, 3, {3, 1, 2}},
        {"all zero", std::vector<float>(29, 0.0f), -1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GestureResult best[3];
        EXPECT_EQ(c.expected, Gesture::ClassifyOutputs(c.outputs, best)) << c.name;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(c.best[r], best[r].index) << c.name << " rank " << r;
    }
    GestureResult best[3];
    Gesture::ClassifyOutputs(std::vector<float>(29, 0.5f), best);
    for (const GestureResult& r : best)
        EXPECT_NEAR(1.0 / 29.0, r.share, 1e-9);
    Gesture::ClassifyOutputs({0.1f, 0.1f, 0.6f, 0.2f}, best);
    EXPECT_NEAR(0.6, best[0].share, 1e-6);
    EXPECT_NEAR(0.2, best[1].share, 1e-6);
}

TEST(GestureFeaturesTest, ZeroWeightsRecogniseNothing)
{
    const NeuralNet net = Gesture::MakeGestureNet();
    // With a bias for each neuron this is 33 × 32 + 33 × 29 = 2013 weights, at 4 bytes each in the
    // file.
    EXPECT_EQ(Gesture::kWeightCount, net.GetWeightCount());
    EXPECT_EQ(Gesture::kWeightFileSize, net.GetWeightCount() * 4);
    GestureFeatures f;
    ASSERT_TRUE(Gesture::ExtractFeatures(Line(30, 5, 0), f));
    GestureResult best[3];
    // Recognize must leave the name alone when it returns false, so callers have to look at the
    // result first.
    const char* name = "unchanged";
    EXPECT_FALSE(Gesture::Recognize(net, f, best, name));
    EXPECT_STREQ("unchanged", name);
    EXPECT_NEAR(1.0 / 29.0, best[0].share, 1e-6);
}

TEST(GestureFeaturesTest, WeightsThatFavourAGestureRecogniseIt)
{
    const NeuralNet net = StraightStrokeNet();
    // On the diagonal the features are about 0.707, and 16 × 0.707 = 11.3 stays below the 12 a
    // detector needs.
    const struct {
        int32_t dx, dy;
        const char* expected;
    } cases[] = {{6, 0, "right"}, {-6, 0, "left"}, {0, 6, "down"}, {0, -6, "up"}, {6, 6, nullptr}};
    for (const auto& c : cases) {
        GestureFeatures f;
        ASSERT_TRUE(Gesture::ExtractFeatures(Line(60, c.dx, c.dy), f));
        GestureResult best[3];
        const char* name = nullptr;
        EXPECT_EQ(c.expected != nullptr, Gesture::Recognize(net, f, best, name)) << c.dx << "," << c.dy;
        if (c.expected) {
            EXPECT_STREQ(c.expected, name);
        }
    }

    // The same weights through the weight file.
    std::vector<uint8_t> file;
    // Taking the lowest byte first gives little-endian order on any machine: -24.0f has the bits
    // C1C00000 and is stored as 00 00 C0 C1.
    for (float w : net.GetWeights()) {
        uint32_t bits;
        std::memcpy(&bits, &w, sizeof bits);
        for (int i = 0; i < 4; ++i)
            file.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    ASSERT_EQ(Gesture::kWeightFileSize, file.size());
    // A new network has zero weights and recognises nothing, so "up" below shows that the weights
    // came through the file.
    NeuralNet loaded = Gesture::MakeGestureNet();
    ASSERT_TRUE(loaded.ReadWeights(file.data(), file.size()));
    GestureFeatures f;
    ASSERT_TRUE(Gesture::ExtractFeatures(Line(20, 0, -9), f));
    GestureResult best[3];
    const char* name = nullptr;
    ASSERT_TRUE(Gesture::Recognize(loaded, f, best, name));
    EXPECT_STREQ("up", name);
    EXPECT_EQ(0, best[0].index);
    EXPECT_GT(best[0].share, 0.9);
}

// Two straight legs: count points along (dx1, dy1), then count along (dx2, dy2).
std::vector<StrokePoint> TwoLegs(int32_t count, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2)
{
    std::vector<StrokePoint> points = Line(count, dx1, dy1);
    const StrokePoint turn = points.back();
    // Starting at 1 keeps the corner from being stored twice. TwoLegs(20, 0, -8, 0, 8) goes from y
    // = 3000 to 2848 and back to 3008, one step past its start, in 40 points.
    for (int32_t i = 1; i <= count; ++i)
        points.push_back({turn.x + i * dx2, turn.y + i * dy2});
    return points;
}

TEST(GestureFeaturesTest, SampleWeightsKnowTheStraightStrokes)
{
    // Binary mode keeps Windows from translating line-end bytes. If the file cannot be opened, the
    // vector stays empty and the size check stops the test.
    std::ifstream in(FELBIX_SOURCE_DIR "/data/config/gesture.ml", std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Gesture::kWeightFileSize, file.size());
    NeuralNet net = Gesture::MakeGestureNet();
    ASSERT_TRUE(net.ReadWeights(file.data(), file.size()));

    // The two strokes with a right-angled turn must be refused, not taken for one of their legs.
    const struct {
        std::vector<StrokePoint> stroke;
        const char* expected;
    } cases[] = {
        {Line(30, 0, -8), "up"},
        {Line(30, 0, 8), "down"},
        {Line(30, 8, 0), "right"},
        {Line(30, -8, 0), "left"},
        {TwoLegs(20, 0, -8, 0, 8), "up_down"},
        {TwoLegs(20, 0, 8, 0, -8), "down_up"},
        {TwoLegs(20, 8, 0, -8, 0), "right_left"},
        {TwoLegs(20, -8, 0, 8, 0), "left_right"},
        {Line(30, 6, 6), "down_right"},
        {Line(30, -6, -6), "up_left"},
        {Line(30, -6, 6), "down_left"},
        {Line(30, 6, -6), "up_right"},
        {TwoLegs(20, 8, 0, 0, 8), nullptr},
        {TwoLegs(20, 0, -8, -8, 0), nullptr},
    };
    for (const auto& c : cases) {
        GestureFeatures f;
        ASSERT_TRUE(Gesture::ExtractFeatures(c.stroke, f));
        GestureResult best[3];
        const char* name = nullptr;
        const bool recognised = Gesture::Recognize(net, f, best, name);
        if (c.expected) {
            EXPECT_TRUE(recognised) << c.expected;
            EXPECT_STREQ(c.expected, name);
        } else {
            EXPECT_FALSE(recognised) << name;
        }
    }
}

}  // namespace
