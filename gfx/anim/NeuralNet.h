// A small fully connected feed-forward network that only evaluates (no training): the gesture
// window classifies its strokes with one of 32, 32 and 29 neurons. The weights are one block per
// layer after the input layer; inside a block one group per neuron: its bias weight, then one
// weight per neuron of the layer before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

using NeuralActivation = float (*)(float);

// 1 / (1 + e^-x) in single precision.
float Sigmoid(float x);

class NeuralNet {
public:
    // The layer sizes, input layer first; every layer has at least one neuron and there are at
    // least two layers (otherwise the network has no weights and Forward refuses to run).
    // All weights start at 0.
    NeuralNet(std::initializer_list<int32_t> sizes);
    explicit NeuralNet(const std::vector<int32_t>& sizes);

    const std::vector<int32_t>& GetSizes() const { return sizes_; }
    size_t GetWeightCount() const { return weights_.size(); }
    std::vector<float>& GetWeights() { return weights_; }
    const std::vector<float>& GetWeights() const { return weights_; }

    // Fills the weights from a weight file: the raw weight vector as little-endian IEEE 754
    // single-precision numbers, no header. Refused, with the weights unchanged, when the size is
    // not exactly four bytes per weight or a number is not finite.
    bool ReadWeights(const void* bytes, size_t size);

    // Runs the network on input (one value per input neuron); output gets the last layer's
    // values. Input is scratch space: the layers are produced alternately into the two vectors,
    // so afterwards it holds the values of the layer before the last. False, with nothing run,
    // when input has the wrong size or the network has no weights.
    bool Forward(std::vector<float>& input, std::vector<float>& output) const;
    // One layer from inputs into outputs (already sized for the layer), reading its weights at
    // the cursor and advancing it past them.
    void ForwardLayer(const std::vector<float>& inputs, std::vector<float>& outputs, const float*& cursor) const;

    // Set by the owner: null means none (a neuron's value is its sum).
    NeuralActivation activation = nullptr;
    float inputScale = 1.0f;
    float biasInput = 1.0f;

private:
    std::vector<int32_t> sizes_;
    std::vector<float> weights_;
};
