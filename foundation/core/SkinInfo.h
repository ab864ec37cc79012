// The description of a skin picture: the picture's size, the content rectangle inside it (in
// picture pixels) and the model resource that draws it. The speech bubble's skin window is fitted
// so that the content rectangle lies exactly under the bubble; the bubble's template describes it.
#pragma once

#include <cstdint>
#include <string>

struct SkinInfo {
    std::string name;  // must not be empty
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    std::string path;  // a model resource name
};
