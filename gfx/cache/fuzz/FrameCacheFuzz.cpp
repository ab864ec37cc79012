// Frame caches read back from a hostile file: the input is written as the cache "1.dat" of a
// folder this target made under /tmp and opened without a content check. A cache that opens gives
// its frames forwards and through the spill file, and a frame read twice reads the same both times.
// Frames of more than 1 MB are not read (the size test alone covers them).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include "gfx/cache/GfxBuffer.h"
#include "testing/FuzzSupport.h"

namespace {

constexpr uint64_t kMaxFrameBytes = 1 << 20;
constexpr uint32_t kMaxFrames = 32;

std::string g_folder;  // ends in '/'
std::string g_cache;
std::string g_spill;

void RemoveFolder()
{
    unlink(g_cache.c_str());
    unlink(g_spill.c_str());
    rmdir(g_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    char folder[] = "/tmp/felbix-fuzz-framecache-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = std::string(folder) + "/";
    g_cache = g_folder + "1.dat";
    g_spill = g_folder + "spill.tmp";
    std::atexit(RemoveFolder);
    __sanitizer_set_death_callback(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(g_cache.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);

    GfxBuffer cache;
    if (!cache.Open(g_cache, true, 0)) {
        felbix_fuzz::Check(!cache.IsValid());
        return 0;
    }
    const GfxBufferHeader& header = cache.Header();
    felbix_fuzz::Check(header.width > 0 && header.height > 0 && header.width <= GfxBuffer::kMaxSide &&
                       header.height <= GfxBuffer::kMaxSide);
    const uint64_t frameBytes = cache.FrameSize();
    if (frameBytes > kMaxFrameBytes)
        return 0;
    std::vector<uint8_t> frame(frameBytes);
    std::vector<uint8_t> again(frameBytes);
    felbix_fuzz::Check(!cache.ReadFrame(0, frame.data(), frameBytes - 1));
    if (!cache.CreateSpillFile(g_spill))
        std::abort();
    const uint32_t frames = header.frames < kMaxFrames ? header.frames : kMaxFrames;
    // Forwards to the middle, back to the start, then on to the end.
    const uint32_t middle = frames / 2;
    bool whole = true;
    if (frames > 0 && cache.ReadFrame(middle, frame.data(), frameBytes)) {
        if (cache.ReadFrame(0, again.data(), frameBytes) && cache.ReadFrame(middle, again.data(), frameBytes))
            felbix_fuzz::Check(frame == again);
    } else {
        whole = false;
    }
    for (uint32_t i = middle + 1; whole && i < frames; ++i)
        whole = cache.ReadFrame(i, frame.data(), frameBytes);
    felbix_fuzz::Check(!cache.ReadFrame(header.frames, frame.data(), frameBytes));
    cache.Close();
    felbix_fuzz::Check(!cache.IsValid());
    return 0;
}
