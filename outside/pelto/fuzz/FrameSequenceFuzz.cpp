// Movies from hostile bytes: a frame-sequence file or a still picture loaded into a player, which
// then draws into a small target, a target of the movie's own size and plays on a clock that
// steps by the first input byte. A loaded movie must be whole: its info agrees with its frames, and
// the frame index stays inside them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "outside/pelto/FrameSequence.h"
#include "outside/pelto/Player.h"
#include "testing/FuzzSupport.h"

namespace {

uint64_t g_now = 0;

uint64_t Now()
{
    return g_now;
}

}  // namespace

// DevIL's leaks inside DecodedPicture's call, not the player's, matched by the DevIL function
// that makes the lost allocation: its GIF reader loses a 768-byte palette when a frame's picture
// data is broken (corpus/gif-broken-data), its PNG reader its table of rows when the picture
// data fails to inflate. Every other leak still stops the run.
// DevIL is built without frame pointers: the fast unwinder's stacks end at its allocator, so the
// names above are only seen with the full unwinder (few allocations an input; the speed holds).
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:iGetPalette\nleak:readpng_get_image\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using felbix_fuzz::Check;
    pelto::Player* player = new pelto::Player(&Now);
    const bool loaded = player->Load(data, static_cast<uint32_t>(size));
    PeltoInfo info{};
    player->GetInfo(&info);
    if (!loaded) {
        Check(info.width == 0 && info.height == 0 && info.frameCount == 0);
        player->Release();
        return 0;
    }
    Check(info.width >= 1 && info.height >= 1 && info.frameCount >= 1);
    Check(info.frameCount == 1 ? info.frameMs >= 0 : info.frameMs >= 1);
    std::vector<uint32_t> small(3 * 5, 0);
    player->SetTarget(3, 5, 4, small.data(), static_cast<uint32_t>(small.size() * 4));
    const uint64_t step = size ? data[0] * 7 + 1 : 1;
    for (int i = 0; i < 8; ++i) {
        g_now += step;
        player->Advance();
        Check(player->CurrentFrame() >= 0 && player->CurrentFrame() < info.frameCount);
    }
    for (uint32_t p : small)
        for (int c = 0; c < 3; ++c)
            Check(((p >> (8 * c)) & 0xFF) <= (p >> 24));  // premultiplied
    if (uint64_t(info.width) * uint64_t(info.height) <= 256 * 256) {
        std::vector<uint32_t> full(size_t(info.width) * size_t(info.height), 0);
        player->SetTarget(info.width, info.height, 32, full.data(), static_cast<uint32_t>(full.size() * 4));
    }
    player->Release();
    return 0;
}
