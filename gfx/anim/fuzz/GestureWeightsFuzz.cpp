// The gesture weights from a hostile "gesture.ml": a file is taken only whole, a refused one
// leaves the network as it was, and a taken one classifies any stroke without trouble.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/anim/GestureFeatures.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NeuralNet net = Gesture::MakeGestureNet();
    const bool taken = net.ReadWeights(data, size);
    felbix_fuzz::Check(!taken || size == Gesture::kWeightFileSize);
    if (!taken) {
        for (float w : net.GetWeights())
            felbix_fuzz::Check(w == 0.0f);
        return 0;
    }
    for (float w : net.GetWeights())
        felbix_fuzz::Check(std::isfinite(w));
    // A stroke drawn from the first bytes, so the features vary with the input.
    std::vector<Gesture::StrokePoint> stroke;
    for (size_t i = 0; i + 1 < size && stroke.size() < 40; i += 2)
        stroke.push_back({static_cast<int8_t>(data[i]) * 7, static_cast<int8_t>(data[i + 1]) * 7});
    Gesture::GestureFeatures features;
    felbix_fuzz::Check(Gesture::ExtractFeatures(stroke, features));
    Gesture::GestureResult best[3];
    const char* name = nullptr;
    if (Gesture::Recognize(net, features, best, name))
        felbix_fuzz::Check(name != nullptr && best[0].index >= 0 && best[0].index < Gesture::kGestureCount);
    return 0;
}
