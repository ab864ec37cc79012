#include "gfx/server/AnimatorFrame.h"

int32_t AnimatorFrame::SetFrameCount(int32_t frameCount)
{
    if (!seq_.Parse(text_, frameCount)) {
        // A broken text costs its effects, not the animation: the frames play plainly.
        text_.clear();
        seq_.Parse(text_, frameCount);
    }
    return seq_.GetFrameCount();
}

bool AnimatorFrame::NextFrame(bool skipCopies, FrameControl::FrameRecord& record, int32_t& position)
{
    if (seq_.GetFrameCount() == 0)
        return false;
    const FrameControl::FrameRecord* next = seq_.NextFrame(skipCopies);
    if (!next)
        return false;
    record = *next;
    position = seq_.GetPosition();
    return true;
}
