#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "testing/gtest.h"

#include "gfx/anim/NeuralNet.h"

namespace {

// The weight file form: little-endian single-precision numbers, whatever the machine.
std::vector<uint8_t> Encode(const std::vector<float>& weights)
{
    std::vector<uint8_t> bytes;
    for (float w : weights) {
        uint32_t bits;
        std::memcpy(&bits, &w, sizeof bits);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    return bytes;
}

TEST(NeuralNetTest, WeightCountFollowsTheLayersAndStartsAtZero)
{
    NeuralNet gesture{32, 32, 29};
    EXPECT_EQ(2013u, gesture.GetWeightCount());
    for (float w : gesture.GetWeights())
        ASSERT_EQ(0.0f, w);
    EXPECT_EQ(9u, (NeuralNet{2, 2, 1}.GetWeightCount()));
    EXPECT_EQ(3u, (NeuralNet{2, 1}.GetWeightCount()));
}

TEST(NeuralNetTest, SingleLayerSumsBiasAndWeightedInputs)
{
    struct Case {
        float scale;
        float expected;
    };
    // With input scale s the bias term stays w0 × b and every input term becomes s × wi × xi.
    const Case cases[] = {{1.0f, 0.5f + 2.0f + 3.0f}, {2.0f, 0.5f + 2.0f * (2.0f + 3.0f)}};
    for (const Case& c : cases) {
        NeuralNet net{2, 1};
        net.GetWeights() = {1.0f, 2.0f, 3.0f};
        net.biasInput = 0.5f;
        net.inputScale = c.scale;
        std::vector<float> input{1.0f, 1.0f};
        std::vector<float> output;
        ASSERT_TRUE(net.Forward(input, output));
        ASSERT_EQ(1u, output.size());
        EXPECT_FLOAT_EQ(c.expected, output[0]) << "scale " << c.scale;
    }
}

TEST(NeuralNetTest, TwoTwoOneWithSigmoidMatchesHandComputation)
{
    NeuralNet net{2, 2, 1};
    // Hidden neuron 0: bias 0.5, weights 1 and -1; neuron 1: bias -1, weights 2 and 0.5;
    // output: bias 1, weights 1 and -2.
    net.GetWeights() = {0.5f, 1.0f, -1.0f, -1.0f, 2.0f, 0.5f, 1.0f, 1.0f, -2.0f};
    net.activation = Sigmoid;
    std::vector<float> input{0.5f, 2.0f};
    std::vector<float> output;
    ASSERT_TRUE(net.Forward(input, output));
    // Hidden sums -1 and 1; output sum 1 + σ(-1) - 2σ(1).
    ASSERT_EQ(1u, output.size());
    EXPECT_NEAR(0.4518557f, output[0], 1e-6f);
    // The input vector was the scratch space of the hidden layer.
    ASSERT_EQ(2u, input.size());
    EXPECT_NEAR(0.2689414f, input[0], 1e-6f);
    EXPECT_NEAR(0.7310586f, input[1], 1e-6f);
}

TEST(NeuralNetTest, SigmoidOfZeroWeightsIsOneHalfEverywhere)
{
    NeuralNet net{32, 32, 29};
    net.activation = Sigmoid;
    net.biasInput = 0.5f;
    std::vector<float> input(32, 0.7f);
    std::vector<float> output;
    ASSERT_TRUE(net.Forward(input, output));
    ASSERT_EQ(29u, output.size());
    for (float v : output)
        EXPECT_FLOAT_EQ(0.5f, v);
}

TEST(NeuralNetTest, ForwardReadsEveryWeightOnceInOrder)
{
    // Without activation, ones in and every weight 1 give 33 per hidden neuron and 1 + 32 × 33
    // per output; the last weight of the vector feeds only the last output.
    NeuralNet net{32, 32, 29};
    std::vector<float>& w = net.GetWeights();
    w.assign(w.size(), 1.0f);
    w.back() = 2.0f;
    std::vector<float> input(32, 1.0f);
    std::vector<float> output;
    ASSERT_TRUE(net.Forward(input, output));
    ASSERT_EQ(29u, output.size());
    for (size_t i = 0; i + 1 < output.size(); ++i)
        EXPECT_FLOAT_EQ(1.0f + 32.0f * 33.0f, output[i]);
    EXPECT_FLOAT_EQ(1.0f + 33.0f * 33.0f, output.back());
}

TEST(NeuralNetTest, ForwardRefusesWrongInputAndUnusableLayers)
{
    NeuralNet net{2, 1};
    std::vector<float> output{7.0f};
    std::vector<float> shortInput{1.0f};
    EXPECT_FALSE(net.Forward(shortInput, output));
    std::vector<float> longInput{1.0f, 2.0f, 3.0f};
    EXPECT_FALSE(net.Forward(longInput, output));
    EXPECT_EQ(std::vector<float>{7.0f}, output);

    const std::vector<std::vector<int32_t>> unusable = {{}, {3}, {3, 0, 2}, {-1, 2}};
    for (const auto& sizes : unusable) {
        NeuralNet bad(sizes);
        EXPECT_EQ(0u, bad.GetWeightCount());
        std::vector<float> input(sizes.empty() || sizes[0] < 0 ? 0 : static_cast<size_t>(sizes[0]), 1.0f);
        EXPECT_FALSE(bad.Forward(input, output));
        EXPECT_FALSE(bad.ReadWeights("", 0));
    }
}

TEST(NeuralNetTest, ReadsTheWeightFile)
{
    NeuralNet net{2, 2, 1};
    const std::vector<float> weights{0.5f, 1.0f, -1.0f, -1.0f, 2.0f, 0.5f, 1.0f, 1.0f, -2.5e-7f};
    const std::vector<uint8_t> bytes = Encode(weights);
    // 1.0f is 00 00 80 3F on disk.
    EXPECT_EQ(0x3F, bytes[7]);
    EXPECT_EQ(0x80, bytes[6]);
    ASSERT_TRUE(net.ReadWeights(bytes.data(), bytes.size()));
    EXPECT_EQ(weights, net.GetWeights());
}

TEST(NeuralNetTest, MalformedWeightFilesLeaveTheWeightsAlone)
{
    NeuralNet net{2, 2, 1};
    const std::vector<float> kept{1, 2, 3, 4, 5, 6, 7, 8, 9};
    net.GetWeights() = kept;
    const std::vector<uint8_t> good = Encode({9, 8, 7, 6, 5, 4, 3, 2, 1});

    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back();                              // empty
    bad.emplace_back(good.begin(), good.end() - 1);  // truncated by one byte
    bad.emplace_back(good.begin(), good.end() - 4);  // one weight short
    bad.push_back(good);
    bad.back().insert(bad.back().end(), {0, 0, 0, 0});  // one weight too many
    bad.push_back(good);
    bad.back().push_back(0);  // one byte too many
    const float notFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
    for (float v : notFinite)
        bad.push_back(Encode({9, 8, 7, 6, v, 4, 3, 2, 1}));

    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(net.ReadWeights(bad[i].data(), bad[i].size())) << "case " << i;
        EXPECT_EQ(kept, net.GetWeights()) << "case " << i;
    }
    EXPECT_FALSE(net.ReadWeights(nullptr, good.size()));
    EXPECT_EQ(kept, net.GetWeights());
}

}  // namespace
