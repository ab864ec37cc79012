// The scene settings and lights from a hostile "config.txt". At most nine lights come back, the
// same text always gives the same record, and a light never reads past its own section.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gfx/settings/SceneSettings.h"
#include "testing/FuzzSupport.h"

namespace {

bool Same(const SceneSettings& a, const SceneSettings& b)
{
    if (a.fps != b.fps || a.mode != b.mode || a.width != b.width || a.height != b.height || a.smooth != b.smooth ||
        a.lights.size() != b.lights.size())
        return false;
    // Bytes, so that NaN compares equal to itself.
    return std::memcmp(a.view, b.view, sizeof(a.view)) == 0 &&
           (a.lights.empty() ||
            std::memcmp(a.lights.data(), b.lights.data(), a.lights.size() * sizeof(SceneLight)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Repeated keys are reported on standard output; libFuzzer uses standard error.
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SceneSettings first;
    ReadSceneSettings(text, first);
    if (first.lights.size() > 9)
        std::abort();
    SceneSettings second;
    second.fps = -1;
    ReadSceneSettings(text, second);
    if (!Same(first, second))
        std::abort();
    return 0;
}
