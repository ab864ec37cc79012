// A scene's frame-sequence text from a hostile data file: parsing never reads outside the text,
// expansion stays under the record limit, and every record handed out names only filter records
// that exist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/anim/CFrameSeq.h"
#include "testing/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    felbix_fuzz::QuietStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes give the frame count, the rest is the text.
    const int32_t frames = static_cast<int32_t>(data[0]) * 4 + data[1] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    FrameControl::CFrameSeq seq;
    const bool parsed = seq.Parse(text, frames);
    felbix_fuzz::Check(seq.GetFrameCount() <= FrameControl::kMaxFrameRecords);
    if (!parsed)
        return 0;
    felbix_fuzz::Check(seq.GetFrameCount() >= frames);
    const bool skip = (data[1] & 4) != 0;
    int32_t taken = 0;
    while (const FrameControl::FrameRecord* r = seq.NextFrame(skip)) {
        felbix_fuzz::Check(r->index >= 0 && r->index < frames);
        for (int32_t f : r->filters)
            felbix_fuzz::Check(seq.GetFilterParams(f) != nullptr);
        felbix_fuzz::Check(++taken <= seq.GetFrameCount());
    }
    return 0;
}
