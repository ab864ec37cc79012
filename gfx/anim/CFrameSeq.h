// Frame sequences: the short text that comes with a scene ("move[10 0 0 5];repeat[2 2 4];…"),
// parsed into keys and turned into one record per frame for a given frame count: which frames
// repeat, how far the pet window steps, where it heads, its rotation and transparency, and which
// movement filters run on the frame. The scene takes the records one by one while it plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace FrameControl {

// The key commands, which also index the key lists.
enum FrameCommand : int32_t {
    kCmdMove = 0,
    kCmdRotate = 1,
    kCmdAlpha = 2,
    kCmdRepeat = 3,
    kCmdMoveTo = 4,
    kCmdFilter = 5,
    kCommandCount = 6,
};

// Who a filter acts on.
enum FilterTarget : int32_t {
    kTargetMe = 0,
    kTargetBuddy = 1,
    kTargetActWnd = 2,
};

// The most records one sequence may expand to: a frame count or repeat counts beyond it would only
// exhaust memory (at ten frames a second it is well over an hour of animation).
constexpr int32_t kMaxFrameRecords = 65536;

// One parsed item. The end frame is exclusive, −1 meaning up to the last frame.
struct FrameKey {
    int32_t command = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t start = 0;
    int32_t end = -1;
    int32_t filterIndex = -1;
};

// What one frame does. Everything but the index is 0 or empty unless a key sets it.
struct FrameRecord {
    // The frame the record was made for (a repeated copy keeps the number of its original).
    int32_t index = 0;
    float stepX = 0.0f;
    float stepY = 0.0f;
    int32_t targetX = 0;
    int32_t targetY = 0;
    // Counts down to 0 on the last frame of a moveto span.
    int32_t stepsLeft = 0;
    int32_t mode = 0;
    int32_t rotation = 0;
    float alpha = 0.0f;
    // Indices into the sequence's filter records, in key order.
    std::vector<int32_t> filters;
    // 0 an original frame, 1 the first frame of a repeated copy, 2 the other frames of a copy.
    int32_t copyMark = 0;
};

// One filter item: its span, target and name, and every other "key:value" of the item, which the
// filter reads as its parameters.
struct FilterParams {
    int32_t start = 0;
    int32_t end = -1;
    int32_t targetKind = kTargetMe;
    std::string name;
    std::map<std::string, std::string> params;
};

// "me" 0, "buddy" 1, "actwnd" 2, anything else 0 (compared exactly).
int32_t ParseTargetKind(const std::string& text);

class CFrameSeq {
public:
    CFrameSeq() = default;
    virtual ~CFrameSeq() = default;

    // Replaces the keys and records with those of text for frameCount frames (filter records and
    // the clamp accumulate over parses). False at the first malformed item.
    bool Parse(const std::string& text, int32_t frameCount);

    // The record at the play position, which then moves past it; with skipCopies a repeated copy
    // is jumped over whole. Null when play has reached the end. The record stays valid until the
    // next Parse.
    const FrameRecord* NextFrame(bool skipCopies);

    int32_t GetPosition() const { return position_; }
    int32_t GetFrameCount() const { return static_cast<int32_t>(frames_.size()); }
    // Null when index is negative or not below the number of filter records.
    const FilterParams* GetFilterParams(int32_t index) const;

    const std::vector<FrameRecord>& GetFrames() const { return frames_; }
    const std::vector<FrameKey>& GetKeys(int32_t command) const { return keys_[command]; }
    size_t GetFilterCount() const { return filters_.size(); }
    bool IsClamped() const { return clamp_ != 0; }

private:
    bool ParseItem(const std::string& item);
    bool AddKey(const FrameKey& key);
    void BuildFrames();
    void ExpandRepeat(const FrameKey& key);

    std::vector<FrameKey> keys_[kCommandCount];
    std::vector<FrameRecord> frames_;
    int32_t position_ = 0;
    int32_t frameCount_ = 0;
    std::vector<FilterParams> filters_;
    int32_t clampStart_ = 0;
    int32_t clampEnd_ = 0;
    uint8_t clamp_ = 0;
};

}  // namespace FrameControl
