/*
 * Evaluates a layered network by walking one flat weight vector from front to back. The
 * constructor sizes that vector, ReadWeights replaces it whole, and Forward passes a single cursor
 * through ForwardLayer so that each layer starts where the one before stopped.
 */
#include "gfx/anim/NeuralNet.h"

#include <cmath>
#include <cstring>
#include <utility>

float Sigmoid(float x)
{
    return 1.0f / (1.0f + std::exp(-x));
}

NeuralNet::NeuralNet(std::initializer_list<int32_t> sizes) : NeuralNet(std::vector<int32_t>(sizes)) {}

NeuralNet::NeuralNet(const std::vector<int32_t>& sizes) : sizes_(sizes)
{
    bool valid = sizes_.size() >= 2;
    size_t count = 0;
    for (size_t k = 0; valid && k < sizes_.size(); ++k) {
        valid = sizes_[k] > 0;
        // The extra 1 is the bias: sizes 32, 32, 29 need 33 * 32 + 33 * 29 = 2013 weights.
        if (valid && k > 0)
            count += (static_cast<size_t>(sizes_[k - 1]) + 1) * static_cast<size_t>(sizes_[k]);
    }
    if (valid)
        weights_.assign(count, 0.0f);
}

bool NeuralNet::ReadWeights(const void* bytes, size_t size)
{
    if (weights_.empty() || bytes == nullptr || size != weights_.size() * 4)
        return false;
    const auto* p = static_cast<const uint8_t*>(bytes);
    // Decoding into a separate vector keeps the old weights intact if a later number is refused.
    std::vector<float> read(weights_.size());
    for (size_t i = 0; i < read.size(); ++i, p += 4) {
        const uint32_t bits = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            return false;
        read[i] = value;
    }
    weights_ = std::move(read);
    return true;
}

bool NeuralNet::Forward(std::vector<float>& input, std::vector<float>& output) const
{
    if (weights_.empty() || input.size() != static_cast<size_t>(sizes_[0]))
        return false;
    const float* cursor = weights_.data();
    output.assign(static_cast<size_t>(sizes_[1]), 0.0f);
    ForwardLayer(input, output, cursor);
    for (size_t k = 2; k < sizes_.size(); ++k) {
        // The last layer's values become the input, and the other vector is resized and reused.
        // The caller must pass two different vectors.
        std::swap(input, output);
        output.assign(static_cast<size_t>(sizes_[k]), 0.0f);
        ForwardLayer(input, output, cursor);
    }
    return true;
}

void NeuralNet::ForwardLayer(const std::vector<float>& inputs, std::vector<float>& outputs, const float*& cursor) const
{
    const float s = inputScale;
    for (float& out : outputs) {
        // The scale cancels out of the bias term but stays once in each input term, w * s * x, so
        // it must not be 0.
        float sum = ((*cursor++ * s) * biasInput) / s;
        for (float x : inputs)
            sum += ((*cursor++ * s) * (s * x)) / s;
        out = activation ? activation(sum) : sum;
    }
}
