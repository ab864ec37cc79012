// A scene's frame sequence: the text it was given and the sequence built from it once the scene
// knows its frame count. The scene takes one record per update.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/anim/CFrameSeq.h"

class AnimatorFrame {
public:
    void SetSequence(const std::string& text) { text_ = text; }
    const std::string& GetSequence() const { return text_; }

    // Builds the records for frameCount frames; a text that does not parse is dropped and the
    // frames get plain records. The number of records.
    int32_t SetFrameCount(int32_t frameCount);
    // The next record and the play position after it; false when the sequence has no records or
    // has played them all.
    bool NextFrame(bool skipCopies, FrameControl::FrameRecord& record, int32_t& position);

    FrameControl::CFrameSeq& GetSeq() { return seq_; }

private:
    std::string text_;
    FrameControl::CFrameSeq seq_;
};
