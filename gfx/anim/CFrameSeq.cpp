/*
 * Turns the text of a sequence into a list of frame records and plays them in order. Parse splits
 * the text, and ParseItem makes each item a key, a filter record or the clamp. BuildFrames then
 * expands the repeats and lays the other keys over the longer list. NextFrame walks that list
 * through position_, within the clamp if one is set.
 */
#include "gfx/anim/CFrameSeq.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "foundation/core/Log.h"
#include "foundation/core/TextSplit.h"

namespace FrameControl {

namespace {

// The end of a half-open key range as a number to compare with; −1 is open.
int64_t OpenEnd(int32_t end)
{
    // INT64_MAX lies above every 32-bit start, so an open key overlaps whatever ends after its own
    // start.
    return end == -1 ? INT64_MAX : end;
}

bool Overlaps(const FrameKey& a, const FrameKey& b)
{
    // Touching ranges do not overlap: for [0, 5) and [5, 8) the test 5 < 5 fails.
    return a.start < OpenEnd(b.end) && b.start < OpenEnd(a.end);
}

// A key range fitted to n records, as the value keys use it.
void FitRange(const FrameKey& key, int32_t n, int32_t& start, int32_t& end)
{
    end = key.end;
    // Compared as unsigned, any other negative end is huge and is cut to n too. Filter keys can
    // bring one, since they do not pass through AddKey.
    if (end == -1 || static_cast<uint32_t>(end) > static_cast<uint32_t>(n))
        end = n;
    start = key.start;
    // A start beyond the end moves to the last record before it: [8, 12) on 5 records becomes [4,
    // 5). With no records this gives −1, which the next test lifts to 0, leaving an empty range.
    if (end < start)
        start = end - 1;
    if (start < 0)
        start = 0;
}

}  // namespace

int32_t ParseTargetKind(const std::string& text)
{
    if (text == "buddy")
        return kTargetBuddy;
    if (text == "actwnd")
        return kTargetActWnd;
    return kTargetMe;
}

// On false no records are built, so NextFrame returns null, but the keys of the items before the
// bad one stay in their lists.
bool CFrameSeq::Parse(const std::string& text, int32_t frameCount)
{
    for (std::vector<FrameKey>& list : keys_)
        list.clear();
    frames_.clear();
    position_ = 0;
    if (frameCount < 0)
        frameCount = 0;
    if (frameCount > kMaxFrameRecords) {
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault, "frame sequence: %d frames cut to %d\n", frameCount,
            kMaxFrameRecords);
        frameCount = kMaxFrameRecords;
    }
    frameCount_ = frameCount;

    std::vector<std::string> items;
    SplitString(items, text, ";", true);
    for (const std::string& item : items) {
        // A piece of blanks between two separators is an empty item.
        if (!item.empty() && !ParseItem(item))
            return false;
    }
    // Records wait until every item is read, because a repeat may stand last in the text and still
    // shifts the positions the other keys address.
    BuildFrames();
    // A clamp that starts before the first frame starts play at the first frame.
    if (clamp_)
        position_ = std::max(clampStart_, 0);
    return true;
}

bool CFrameSeq::ParseItem(const std::string& item)
{
    std::vector<std::string> pieces;
    if (SplitString(pieces, item, "[", true) != 2)
        return false;
    const std::string& word = pieces[0];
    // The order must match FrameCommand: the index of the word found becomes the command and
    // selects the key list.
    static const char* const kWords[kCommandCount] = {"move", "rotate", "alpha", "repeat", "moveto", "filter"};
    int32_t command = -1;
    for (int32_t i = 0; i < kCommandCount; ++i) {
        if (word == kWords[i])
            command = i;
    }
    if (command < 0)
        return false;
    std::string rest = pieces[1];
    // At least one character must stand before the closing bracket, so "move[]" is refused.
    if (rest.size() < 2 || rest.back() != ']')
        return false;
    rest.pop_back();

    if (command == kCmdFilter) {
        // The record is added first and its params are filled in place; if the item has no pairs
        // or no "fx", it is removed again.
        filters_.emplace_back();
        FilterParams& filter = filters_.back();
        std::map<std::string, std::string>& params = filter.params;
        auto name = params.end();
        if (ParseKeyValuePairs(rest, " ", ":", params) == 0 || (name = params.find("fx")) == params.end()) {
            filters_.pop_back();
            return false;
        }
        filter.name = name->second;
        params.erase(name);
        // A key that is absent leaves the default of FilterParams. One that is found is erased, so
        // params ends up with only the filter's own parameters.
        auto take = [&params](const char* key, int32_t& value, bool target) {
            auto found = params.find(key);
            if (found == params.end())
                return;
            value = target ? ParseTargetKind(found->second) : std::atoi(found->second.c_str());
            params.erase(found);
        };
        take("s", filter.start, false);
        take("e", filter.end, false);
        take("dst", filter.targetKind, true);
        // A clamp gets no key and so never appears in a frame's filter list; it only limits play.
        // With s 2 and e 6, records 2 to 5 are played. Without an e the end stays −1, which is not
        // above the start, and the clamp is off.
        if (filter.name == "clamp") {
            clampStart_ = filter.start;
            clampEnd_ = filter.end;
            clamp_ = filter.start < filter.end ? 1 : 0;
            return true;
        }
        FrameKey key;
        key.command = kCmdFilter;
        key.start = filter.start;
        key.end = filter.end;
        key.filterIndex = static_cast<int32_t>(filters_.size() - 1);
        // Added without AddKey's checks, so several filters may cover the same frame; BuildFrames
        // fits their unchecked spans to the list.
        keys_[kCmdFilter].push_back(key);
        return true;
    }

    std::vector<std::string> numbers;
    const int32_t count = SplitString(numbers, rest, " ", true);
    // Commands with a pair of values need both. The numbers after them may be left out from the
    // right, which keeps start 0, end −1 and mode 0.
    const bool twoValues = command == kCmdMove || command == kCmdMoveTo || command == kCmdAlpha;
    if (count < (twoValues ? 2 : 1) || count > 5)
        return false;
    int32_t v[5] = {0, 0, 0, 0, 0};
    for (int32_t i = 0; i < count; ++i)
        v[i] = std::atoi(numbers[i].c_str());
    FrameKey key;
    key.command = command;
    if (twoValues) {
        // move[dx dy s e m], moveto[x y s e m], alpha[a0 a1 s e m]
        key.value1 = v[0];
        key.value2 = v[1];
        if (command != kCmdAlpha)
            key.value3 = v[4];
        if (count > 2)
            key.start = v[2];
        if (count > 3)
            key.end = v[3];
    } else {
        // rotate[deg s e m], repeat[n s e m]
        key.value1 = v[0];
        if (count > 1)
            key.start = v[1];
        if (count > 2)
            key.end = v[2];
    }
    return AddKey(key);
}

// Refuses a negative start, an empty span, or a span that overlaps another key of the same
// command, and a refusal fails the whole Parse. The raw spans are compared, so [8, 10) and [10,
// 12) are both accepted although FitRange puts both on the last of 5 records, where the later key
// wins.
bool CFrameSeq::AddKey(const FrameKey& key)
{
    if (key.start < 0)
        return false;
    if (key.end != -1 && key.start >= key.end)
        return false;
    std::vector<FrameKey>& list = keys_[key.command];
    for (const FrameKey& other : list) {
        if (Overlaps(key, other))
            return false;
    }
    list.push_back(key);
    return true;
}

void CFrameSeq::BuildFrames()
{
    frames_.resize(static_cast<size_t>(frameCount_));
    for (int32_t i = 0; i < frameCount_; ++i)
        frames_[i].index = i;

    // Repeats run by ascending start on a sorted copy, so GetKeys still shows the text order. Each
    // one addresses the list as the earlier ones left it: after repeat[1 0 2] on 6 frames, the
    // next one counts within 8 records.
    std::vector<FrameKey> repeats = keys_[kCmdRepeat];
    std::stable_sort(repeats.begin(), repeats.end(),
                     [](const FrameKey& a, const FrameKey& b) { return a.start < b.start; });
    for (const FrameKey& key : repeats)
        ExpandRepeat(key);

    // Taken after the repeats, so the spans below count positions in the expanded list. With 4
    // frames and repeat[1 0 2], position 2 is the copy of frame 0.
    const int32_t n = static_cast<int32_t>(frames_.size());
    int32_t start = 0;
    int32_t end = 0;
    for (const FrameKey& key : keys_[kCmdMove]) {
        FitRange(key, n, start, end);
        const int32_t span = end - start;
        if (span == 0)
            continue;
        for (int32_t j = start; j < end; ++j) {
            // The whole distance is shared over the fitted span: move[10 0 0 5] steps 2 a frame on
            // 5 records, but 2.5 on a list of only 4.
            frames_[j].stepX = static_cast<float>(key.value1) / static_cast<float>(span);
            frames_[j].stepY = static_cast<float>(key.value2) / static_cast<float>(span);
            frames_[j].mode = key.value3;
        }
    }
    // Comes after move, so a frame covered by both takes its mode from moveto while keeping the
    // steps of move.
    for (const FrameKey& key : keys_[kCmdMoveTo]) {
        FitRange(key, n, start, end);
        if (end == start)
            continue;
        for (int32_t j = start; j < end; ++j) {
            frames_[j].targetX = key.value1;
            frames_[j].targetY = key.value2;
            frames_[j].stepsLeft = end - 1 - j;
            frames_[j].mode = key.value3;
        }
    }
    for (const FrameKey& key : keys_[kCmdAlpha]) {
        FitRange(key, n, start, end);
        const int32_t span = end - start;
        // The product in integers (wide, so no value of the text overflows it), the division in floats.
        const int64_t range = static_cast<int64_t>(key.value2) - key.value1;
        for (int32_t j = start; j < end; ++j) {
            // Counting from 1 makes the last frame reach the end value exactly: alpha[0 100 0 4]
            // gives 25, 50, 75 and 100.
            const int64_t product = static_cast<int64_t>(j - start + 1) * range;
            frames_[j].alpha = static_cast<float>(product) / static_cast<float>(span) + static_cast<float>(key.value1);
        }
    }
    for (const FrameKey& key : keys_[kCmdRotate]) {
        FitRange(key, n, start, end);
        for (int32_t j = start; j < end; ++j)
            frames_[j].rotation = key.value1;
    }
    for (const FrameKey& key : keys_[kCmdFilter]) {
        FitRange(key, n, start, end);
        for (int32_t j = start; j < end; ++j)
            frames_[j].filters.push_back(key.filterIndex);
        // The fitted span replaces the one from the text because FilterUser::ApplyFilter tests
        // frames against it; an end left at −1 would turn every frame away.
        FilterParams& filter = filters_[static_cast<size_t>(key.filterIndex)];
        filter.start = start;
        filter.end = end;
    }
}

// Inserts the copies right behind the original run, which itself stays: repeat[2 2 4] on 6 frames
// plays 0 1 2 3 2 3 2 3 4 5.
void CFrameSeq::ExpandRepeat(const FrameKey& key)
{
    int32_t end = key.end;
    if (end == -1 || end > frameCount_)
        end = frameCount_ - 1;
    int32_t start = key.start;
    if (end < start)
        start = end - 1;
    if (start < 0)
        start = 0;
    end = std::min(end, static_cast<int32_t>(frames_.size()));
    // Also keeps run above 0, since the room is divided by it below.
    if (key.value1 <= 0 || end <= start)
        return;
    const size_t run = static_cast<size_t>(end - start);
    // The inner minimum keeps the unsigned subtraction from wrapping.
    const size_t room = static_cast<size_t>(kMaxFrameRecords) - std::min(frames_.size(), size_t(kMaxFrameRecords));
    size_t copies = static_cast<size_t>(key.value1);
    // Dividing the room avoids a product of copies and run. With 65000 records and a run of 100,
    // 536 are free, so at most 5 copies fit.
    if (copies > room / run) {
        Log(LogLevel::kInfo, LogTag::kCpp, ConsoleColor::kDefault,
            "frame sequence: repeat[%d %d %d] cut to %u copies (at most %d frames)\n", key.value1, key.start, key.end,
            static_cast<unsigned>(room / run), kMaxFrameRecords);
        copies = room / run;
    }
    if (copies == 0)
        return;
    // The copies are collected apart, because inserting into frames_ could move the records still
    // to be read.
    std::vector<FrameRecord> block;
    block.reserve(run * copies);
    for (size_t c = 0; c < copies; ++c) {
        for (size_t i = 0; i < run; ++i) {
            FrameRecord copy = frames_[static_cast<size_t>(start) + i];
            copy.copyMark = i == 0 ? 1 : 2;
            block.push_back(copy);
        }
    }
    frames_.insert(frames_.begin() + end, block.begin(), block.end());
}

const FrameRecord* CFrameSeq::NextFrame(bool skipCopies)
{
    int32_t limit = static_cast<int32_t>(frames_.size());
    if (clamp_)
        limit = std::min(limit, clampEnd_);
    if (position_ < 0 || position_ >= limit)
        return nullptr;
    // Only the first frame of a copy starts a skip; play already inside a copy finishes it. The
    // loop runs on to the next original frame, so copies in a row are passed together.
    if (skipCopies && frames_[position_].copyMark == 1) {
        while (position_ < limit && frames_[position_].copyMark != 0)
            ++position_;
        if (position_ >= limit)
            return nullptr;
    }
    return &frames_[position_++];
}

const FilterParams* CFrameSeq::GetFilterParams(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= filters_.size())
        return nullptr;
    return &filters_[static_cast<size_t>(index)];
}

}  // namespace FrameControl
