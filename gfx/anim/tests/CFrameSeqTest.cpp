#include <cstdint>
#include <string>
#include <vector>

#include "testing/gtest.h"

#include "gfx/anim/CFrameSeq.h"

namespace {

using FrameControl::CFrameSeq;
using FrameControl::FilterParams;
using FrameControl::FrameRecord;

std::vector<int32_t> Indices(const CFrameSeq& seq)
{
    std::vector<int32_t> out;
    for (const FrameRecord& r : seq.GetFrames())
        out.push_back(r.index);
    return out;
}

std::vector<int32_t> CopyMarks(const CFrameSeq& seq)
{
    std::vector<int32_t> out;
    for (const FrameRecord& r : seq.GetFrames())
        out.push_back(r.copyMark);
    return out;
}

std::vector<int32_t> Range(int32_t from, int32_t to)
{
    std::vector<int32_t> out;
    for (int32_t i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

TEST(CFrameSeq, AcceptsAndRefusesTexts)
{
    const struct {
        const char* text;
        bool parses;
    } cases[] = {
        {"", true},
        {" ; ;", true},
        {"move[10 0]", true},
        {" move [ 10 0 ] ; rotate[90]", true},
        {"move[10 0 0 5];move[5 0 3 8]", false},  // overlapping move ranges
        {"move[10 0 0 5];move[5 0 5 8]", true},   // touching half-open ranges
        {"move[10 0 0 -1];move[5 0 30 40]", false},  // an open end overlaps everything after it
        {"move[10 0 0 5];rotate[90 0 5]", true},  // ranges count per command
        {"Move[1 2]", false},                     // command words compare with case
        {"jump[1 2]", false},
        {"move[10]", false},                      // move, moveto and alpha need two numbers
        {"moveto[10]", false},
        {"alpha[10]", false},
        {"rotate[90]", true},
        {"repeat[2]", true},
        {"move[1 2 3 4 5 6]", false},             // at most five numbers
        {"rotate[90 0 5 0 7]", true},             // a fifth number is ignored
        {"move[1 2", false},                      // no closing bracket
        {"move 1 2]", false},                     // no opening bracket
        {"move[]", false},
        {"move[[1 2]", true},                     // the empty piece between the brackets is dropped
        {"move[1[2]", false},
        {"move[1 2 -1 5]", false},                // negative start
        {"move[1 2 5 5]", false},                 // empty range
        {"move[1 2 6 5]", false},
        {"filter[s:1 e:3]", false},               // no fx
        {"filter[fx]", false},                    // no pair at all
        {"filter[fx:move s:1 e:3 x:10]", true},
        {"filter[fx:move s:0 e:9];filter[fx:top s:0 e:9]", true},  // filter keys may overlap
        {"filter[fx:move s:9 e:3]", true},        // filter keys skip the range checks
        {"move[a b]", true},                      // numbers that do not parse count as 0
    };
    for (const auto& c : cases) {
        CFrameSeq seq;
        EXPECT_EQ(seq.Parse(c.text, 10), c.parses) << c.text;
    }
}

TEST(CFrameSeq, EmptyTextGivesPlainRecords)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("", 6));
    EXPECT_EQ(Indices(seq), Range(0, 6));
    for (const FrameRecord& r : seq.GetFrames()) {
        EXPECT_EQ(r.stepX, 0.0f);
        EXPECT_EQ(r.stepsLeft, 0);
        EXPECT_EQ(r.alpha, 0.0f);
        EXPECT_TRUE(r.filters.empty());
        EXPECT_EQ(r.copyMark, 0);
    }
}

TEST(CFrameSeq, ValueKeysFillTheirFrames)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("move[10 0]", 20));
    for (const FrameRecord& r : seq.GetFrames())
        EXPECT_FLOAT_EQ(r.stepX, 0.5f);

    ASSERT_TRUE(seq.Parse("alpha[0 255 0 5]", 10));
    const float alphas[] = {51, 102, 153, 204, 255, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(seq.GetFrames()[i].alpha, alphas[i]) << i;

    ASSERT_TRUE(seq.Parse("moveto[50 50 2 6 1]", 10));
    const int32_t left[] = {0, 0, 3, 2, 1, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 10; ++i) {
        const FrameRecord& r = seq.GetFrames()[i];
        EXPECT_EQ(r.stepsLeft, left[i]) << i;
        const bool inside = i >= 2 && i < 6;
        EXPECT_EQ(r.targetX, inside ? 50 : 0) << i;
        EXPECT_EQ(r.mode, inside ? 1 : 0) << i;
    }

    ASSERT_TRUE(seq.Parse("move[9 -3 1 4 2];rotate[90 3]", 5));
    const FrameRecord* r = &seq.GetFrames()[1];
    EXPECT_FLOAT_EQ(r->stepX, 3.0f);
    EXPECT_FLOAT_EQ(r->stepY, -1.0f);
    EXPECT_EQ(r->mode, 2);
    EXPECT_EQ(r->rotation, 0);
    EXPECT_EQ(seq.GetFrames()[0].stepX, 0.0f);
    EXPECT_EQ(seq.GetFrames()[4].stepX, 0.0f);
    EXPECT_EQ(seq.GetFrames()[3].rotation, 90);
    EXPECT_EQ(seq.GetFrames()[4].rotation, 90);
}

// Ranges that reach past the records are fitted to them.
TEST(CFrameSeq, RangesAreFittedToTheRecords)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("rotate[45 8 30]", 5));  // start past the end: the last frame only
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(seq.GetFrames()[i].rotation, i == 4 ? 45 : 0) << i;
    ASSERT_TRUE(seq.Parse("alpha[0 100 3 8]", 0));  // no frames: nothing to fill
    EXPECT_EQ(seq.GetFrameCount(), 0);
    EXPECT_EQ(seq.NextFrame(false), nullptr);
    // Values at the edges of int do not overflow the alpha product.
    ASSERT_TRUE(seq.Parse("alpha[-2147483648 2147483647]", 3));
    EXPECT_GT(seq.GetFrames()[2].alpha, 2.0e9f);
}

TEST(CFrameSeq, RepeatExpandsRuns)
{
    const struct {
        const char* text;
        int32_t frames;
        std::vector<int32_t> indices;
        std::vector<int32_t> marks;  // empty: not checked
    } cases[] = {
        {"repeat[2 2 4]", 10, {0, 1, 2, 3, 2, 3, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0}},
        // An open end stops before the last frame; an end of the frame count takes all.
        {"repeat[1 0]", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"repeat[1 0 10]", 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}},
        {"repeat[1 0 50]", 4, {0, 1, 2, 0, 1, 2, 3}, {0, 0, 0, 1, 2, 2, 0}},
        {"repeat[0 1 3]", 4, {0, 1, 2, 3}, {}},
        {"repeat[-3 1 3]", 4, {0, 1, 2, 3}, {}},
        // The later repeat counts positions in the list the earlier one made.
        // Keys run in the order of their starts, whatever their order in the text.
        {"repeat[1 3 5];repeat[1 0 2]", 6, {0, 1, 0, 1, 2, 1, 2, 3, 4, 5}, {0, 0, 1, 2, 0, 1, 2, 0, 0, 0}},
        {"repeat[1 0 2];repeat[1 3 5]", 6, {0, 1, 0, 1, 2, 1, 2, 3, 4, 5}, {}},
        {"repeat[3 0 1]", 2, {0, 0, 0, 0, 1}, {0, 1, 1, 1, 0}},
        {"repeat[2 0]", 1, {0}, {}},
    };
    for (const auto& c : cases) {
        CFrameSeq seq;
        ASSERT_TRUE(seq.Parse(c.text, c.frames)) << c.text;
        EXPECT_EQ(Indices(seq), c.indices) << c.text;
        EXPECT_EQ(seq.GetFrameCount(), int32_t(c.indices.size())) << c.text;
        if (!c.marks.empty()) {
            EXPECT_EQ(CopyMarks(seq), c.marks) << c.text;
        }
    }
}

// Value keys apply to the expanded list, so a copy can move differently from its original.
TEST(CFrameSeq, ValueKeysSeeRepeatedRecords)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("repeat[1 0 2];rotate[90 2 4]", 3));
    EXPECT_EQ(Indices(seq), (std::vector<int32_t>{0, 1, 0, 1, 2}));
    const int32_t rotations[] = {0, 0, 90, 90, 0};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(seq.GetFrames()[i].rotation, rotations[i]) << i;
}

TEST(CFrameSeq, NextFrameWalksAndSkipsCopies)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("repeat[2 2 4]", 10));
    std::vector<int32_t> seen;
    while (const FrameRecord* r = seq.NextFrame(false))
        seen.push_back(r->index);
    EXPECT_EQ(seen, Indices(seq));
    EXPECT_EQ(seq.GetPosition(), 14);
    EXPECT_EQ(seq.NextFrame(false), nullptr);

    ASSERT_TRUE(seq.Parse("repeat[2 2 4]", 10));
    seen.clear();
    std::vector<int32_t> positions;
    while (const FrameRecord* r = seq.NextFrame(true)) {
        seen.push_back(r->index);
        positions.push_back(seq.GetPosition());
    }
    EXPECT_EQ(seen, Range(0, 10));
    EXPECT_EQ(positions, (std::vector<int32_t>{1, 2, 3, 4, 9, 10, 11, 12, 13, 14}));

    // A copy at the very end: skipping it leaves no frame.
    ASSERT_TRUE(seq.Parse("repeat[1 0 3]", 3));
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_NE(seq.NextFrame(true), nullptr);
    EXPECT_EQ(seq.NextFrame(true), nullptr);
}

TEST(CFrameSeq, ClampLimitsPlay)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("filter[fx:clamp s:2 e:5]", 10));
    EXPECT_TRUE(seq.IsClamped());
    EXPECT_EQ(seq.GetPosition(), 2);
    std::vector<int32_t> seen;
    while (const FrameRecord* r = seq.NextFrame(false))
        seen.push_back(r->index);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 4}));
    // The clamp record stays, but no frame names it.
    EXPECT_EQ(seq.GetFilterCount(), 1u);
    for (const FrameRecord& r : seq.GetFrames())
        EXPECT_TRUE(r.filters.empty());

    CFrameSeq off;
    ASSERT_TRUE(off.Parse("filter[fx:clamp s:5 e:5]", 10));
    EXPECT_FALSE(off.IsClamped());
    EXPECT_EQ(off.GetPosition(), 0);

    // A clamp that starts before the first frame plays from the first frame.
    CFrameSeq early;
    ASSERT_TRUE(early.Parse("filter[fx:clamp s:-4 e:2]", 10));
    seen.clear();
    while (const FrameRecord* r = early.NextFrame(false))
        seen.push_back(r->index);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1}));

    // The clamp outlives a new parse of the same sequence.
    ASSERT_TRUE(seq.Parse("", 10));
    EXPECT_EQ(seq.GetPosition(), 2);
}

TEST(CFrameSeq, FilterItemsMakeRecordsAndKeys)
{
    CFrameSeq seq;
    ASSERT_TRUE(seq.Parse("filter[fx:move s:1 e:3 x:10]", 6));
    const FilterParams* move = seq.GetFilterParams(0);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->name, "move");
    EXPECT_EQ(move->start, 1);
    EXPECT_EQ(move->end, 3);
    EXPECT_EQ(move->targetKind, FrameControl::kTargetMe);
    EXPECT_EQ(move->params, (std::map<std::string, std::string>{{"x", "10"}}));
    for (int32_t i = 0; i < 6; ++i) {
        const std::vector<int32_t> expected = (i == 1 || i == 2) ? std::vector<int32_t>{0} : std::vector<int32_t>{};
        EXPECT_EQ(seq.GetFrames()[i].filters, expected) << i;
    }
    EXPECT_EQ(seq.GetFilterParams(1), nullptr);
    EXPECT_EQ(seq.GetFilterParams(-1), nullptr);

    // Two filters on one frame in key order; an open end is fitted to the records.
    CFrameSeq two;
    ASSERT_TRUE(two.Parse("filter[fx:top dst:buddy Y:5];filter[fx:tone s:2 dst:actwnd]", 4));
    EXPECT_EQ(two.GetFrames()[2].filters, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(two.GetFilterParams(0)->end, 4);
    EXPECT_EQ(two.GetFilterParams(0)->targetKind, FrameControl::kTargetBuddy);
    EXPECT_EQ(two.GetFilterParams(1)->targetKind, FrameControl::kTargetActWnd);
    EXPECT_EQ(two.GetFilterParams(0)->params.count("Y"), 1u);
    EXPECT_EQ(two.GetFilterParams(0)->params.count("y"), 0u);

    // A refused filter item leaves no record behind.
    CFrameSeq bad;
    EXPECT_FALSE(bad.Parse("filter[s:1 e:3]", 4));
    EXPECT_EQ(bad.GetFilterCount(), 0u);
}

TEST(CFrameSeq, TargetKinds)
{
    EXPECT_EQ(FrameControl::ParseTargetKind("me"), 0);
    EXPECT_EQ(FrameControl::ParseTargetKind("buddy"), 1);
    EXPECT_EQ(FrameControl::ParseTargetKind("actwnd"), 2);
    EXPECT_EQ(FrameControl::ParseTargetKind("Buddy"), 0);
    EXPECT_EQ(FrameControl::ParseTargetKind(""), 0);
}

// Huge counts from a data file are cut at the record limit instead of exhausting memory.
TEST(CFrameSeq, ExpansionIsCapped)
{
    const int32_t cap = FrameControl::kMaxFrameRecords;
    const struct {
        const char* text;
        int32_t frames;
        int32_t expected;
    } cases[] = {
        {"repeat[2147483647 0 10]", 10, 10 + (cap - 10) / 10 * 10},
        {"repeat[2147483647 0 3]", 10, 10 + (cap - 10) / 3 * 3},
        {"repeat[100000 0 1];repeat[100000 1 2]", 10, cap},
        {"", 2147483647, cap},
        {"repeat[5 0]", 2147483647, cap},
        {"", -5, 0},
    };
    for (const auto& c : cases) {
        CFrameSeq seq;
        ASSERT_TRUE(seq.Parse(c.text, c.frames)) << c.text;
        EXPECT_EQ(seq.GetFrameCount(), c.expected) << c.text;
    }
}

}  // namespace
