/*
 * Checks how named values reach conditions and how the integer operators work on them. Values are
 * put on a board, either through its setters or as raw tagged bytes, then read back as a
 * "kind:text" string, so one comparison covers both the type and the value. The fixture's tests
 * layer three sources for a name: the script's local variables, the play counter and the board.
 * The operator tests need no board and call the member functions directly.
 */
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "behavior/conditions/BoardValues.h"
#include "behavior/conditions/COp.h"
#include "behavior/conditions/ScriptValOP.h"
#include "behavior/conditions/variant_t.h"
#include "testing/gtest.h"

namespace {

// A board value with a given tag and payload, as the board's network frame can carry them.
void SetRaw(ScriptVal& board, const char* name, uint8_t tag, std::vector<uint8_t> payload)
{
    std::vector<uint8_t> encoded{tag};
    // A blob carries its length in two bytes, high byte first, between tag and payload: {1, 2} is
    // encoded as tag, 0, 2, 1, 2.
    if (tag == Packet::kTagBlob) {
        encoded.push_back(static_cast<uint8_t>(payload.size() >> 8));
        encoded.push_back(static_cast<uint8_t>(payload.size()));
    }
    encoded.insert(encoded.end(), payload.begin(), payload.end());
    // The extra byte is the terminating zero, which ends the name inside the record.
    std::vector<uint8_t> record(name, name + std::strlen(name) + 1);
    record.insert(record.end(), encoded.begin(), encoded.end());
    // The board's present entries go into the buffer ahead of the new record, so parsing the whole
    // buffer keeps values set by earlier calls.
    std::vector<uint8_t> bytes;
    board.Serialize(bytes);
    bytes.insert(bytes.end(), record.begin(), record.end());
    board.Parse(bytes.data(), bytes.size());
    // A fatal assertion here leaves only this helper; the calling test goes on.
    ASSERT_NE(board.Find(ic_string(name)), nullptr);
}

// The prefix is the variant's kind: 0 integer, 1 float, 2 text.
std::string Read(const ScriptVal& board, const char* name)
{
    variant_t v;
    if (!LookUpBoardValue(&board, name, &v))
        return "not found";
    return std::to_string(v.kind) + ":" + v.Display();
}

}  // namespace

TEST(BoardValues, IntegersReadWithoutSignByTheirWidth)
{
    ScriptVal board;
    SetRaw(board, "c", Packet::kTagInt8, {0xFF});
    SetRaw(board, "uc", Packet::kTagUInt8, {0x07});
    SetRaw(board, "s", Packet::kTagInt16, {0xFF, 0xFF});
    SetRaw(board, "l", Packet::kTagLong, {0xFF, 0xFF, 0xFF, 0xFF});
    SetRaw(board, "u", Packet::kTagUInt, {0x80, 0x00, 0x00, 0x01});
    board.SetInt("i", -5);
    board.SetFloat("f", 2.5f);
    SetRaw(board, "d", Packet::kTagDouble, {0x40, 0x04, 0, 0, 0, 0, 0, 0});  // 2.5 as stored by this host
    board.SetString("t", "词");
    SetRaw(board, "b", Packet::kTagBlob, {1, 2});

    EXPECT_EQ(Read(board, "c"), "0:255");
    EXPECT_EQ(Read(board, "uc"), "0:7");
    // The 16 bits are widened with zeros, so 0xFFFF is 65535 and not -1. Four-byte values fill the
    // whole int32, so there the top bit does become the sign.
    EXPECT_EQ(Read(board, "s"), "0:65535");
    EXPECT_EQ(Read(board, "l"), "0:-1");
    EXPECT_EQ(Read(board, "u"), "0:-2147483647");
    EXPECT_EQ(Read(board, "I"), "0:-5") << "names compare without case";
    EXPECT_EQ(Read(board, "f"), "1:2.5000");
    // SetRaw has already asserted that the blob is on the board, so the lookup refuses its type
    // rather than missing its name.
    EXPECT_EQ(Read(board, "b"), "not found");
    EXPECT_EQ(Read(board, "t"), "2:词");
    EXPECT_EQ(Read(board, "missing"), "not found");
    EXPECT_EQ(Read(board, ""), "not found");
}

TEST(BoardValues, DoublesBecomeSingleFloats)
{
    ScriptVal board;
    // 2.5 is exact in single precision, while both values of magnitude 1e300 exceed the float
    // range and become infinities that keep their sign.
    double values[] = {2.5, 1e300, -1e300};
    const char* names[] = {"a", "big", "small"};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> payload(8);
        std::memcpy(payload.data(), &values[i], 8);
        SetRaw(board, names[i], Packet::kTagDouble, payload);
    }
    EXPECT_EQ(Read(board, "a"), "1:2.5000");
    EXPECT_EQ(Read(board, "big"), "1:inf");
    EXPECT_EQ(Read(board, "small"), "1:-inf");
}

class ScriptValOPTest : public ::testing::Test {
protected:
    // "Counter" on the board (40) and the play count stored under the script key (7) differ on
    // purpose, so a result shows which source answered.
    void SetUp() override
    {
        board.SetInt("Counter", 40);
        board.SetInt("level", 3);
        board.SetString("mood", "calm");
        contextVars.SetInt("idle.tlkgreet", 7);
        op.SetBoardValues(&board);
        op.SetContextVars(&contextVars);
        op.SetScriptKey("idle.tlkgreet");
    }
    std::string Look(const char* name)
    {
        variant_t v;
        if (!op.LookUp(name, &v))
            return "not found";
        return std::to_string(v.kind) + ":" + v.Display();
    }

    ScriptVal board;
    ScriptVal contextVars;
    ScriptValOP op;
};

// The last counter stays 0 until a lookup of "counter" reads the play count. A key with no entry
// in the context variables reads as 0 and also replaces the remembered 7.
TEST_F(ScriptValOPTest, CounterReadsThePlayCounterOfTheScriptKey)
{
    EXPECT_EQ(op.GetLastCounter(), 0);
    EXPECT_EQ(Look("counter"), "0:7");
    EXPECT_EQ(op.GetLastCounter(), 7);
    EXPECT_EQ(Look("Counter"), "0:40") << "only the exact lower-case name is the counter";
    op.SetScriptKey("idle.tlkother");
    EXPECT_EQ(op.GetVar("counter"), 0) << "a script never played";
    EXPECT_EQ(op.GetLastCounter(), 0);
}

// A numeric local hides both other sources: COUNTER = 2 wins over the play count 7, and level 9
// over the board's 3.
TEST_F(ScriptValOPTest, LocalVariablesComeFirstWithoutCase)
{
    op.GetLocalVars().SetInt("COUNTER", 2);
    op.GetLocalVars().SetInt("level", 9);
    op.GetLocalVars().SetString("mood", "text");  // not numeric: the board's value shows
    EXPECT_EQ(Look("counter"), "0:2");
    EXPECT_EQ(op.GetLastCounter(), 0) << "the play counter was not read";
    EXPECT_EQ(Look("Level"), "0:9");
    EXPECT_EQ(Look("mood"), "2:calm");
    EXPECT_EQ(op.GetVar("level"), 9);
    EXPECT_EQ(op.GetVar("mood"), 0) << "a text reads as 0";
    EXPECT_EQ(op.GetVar(""), 0);
    EXPECT_EQ(Look(""), "not found");
    EXPECT_EQ(Look("unknown"), "not found");
}

// With nothing attached, an ordinary name is not found, but "counter" still succeeds with 0.
TEST_F(ScriptValOPTest, WithoutBoardOrContextVariables)
{
    ScriptValOP bare;
    variant_t v;
    EXPECT_FALSE(bare.LookUp("level", &v));
    ASSERT_TRUE(bare.LookUp("counter", &v));
    EXPECT_EQ(v.number, 0);
}

TEST(InnerOp, IntegerOperatorsIncludingTheQuotientsThatDoNotExist)
{
    RegExp::CInnerOp op;
    struct Row {
        void (RegExp::CInnerOp::*fn)(int&, const int&);
        int a, b, expected;
    };
    // Sums and products wrap at 32 bits: 65536 * 65536 is 2^32, which leaves 0. Division truncates
    // toward zero, so -7 / 2 is -3 with remainder -1. A zero divisor, or INT32_MIN with -1, leaves
    // the left operand unchanged, for the remainder too. Logical operators give 0 or 1, unlike the
    // bitwise ones: 2 and 3 give 1.
    const Row rows[] = {
        {&RegExp::CInnerOp::OpAdd, INT32_MAX, 1, INT32_MIN},
        {&RegExp::CInnerOp::OpSub, 3, 5, -2},
        {&RegExp::CInnerOp::OpMul, 65536, 65536, 0},
        {&RegExp::CInnerOp::OpDiv, -7, 2, -3},
        {&RegExp::CInnerOp::OpDiv, 7, 0, 7},
        {&RegExp::CInnerOp::OpDiv, INT32_MIN, -1, INT32_MIN},
        {&RegExp::CInnerOp::OpMod, -7, 2, -1},
        {&RegExp::CInnerOp::OpMod, 7, 0, 7},
        {&RegExp::CInnerOp::OpMod, INT32_MIN, -1, INT32_MIN},
        {&RegExp::CInnerOp::OpAssign, 1, 4, 4},
        {&RegExp::CInnerOp::OpEqual, 4, 4, 1},
        {&RegExp::CInnerOp::OpNotEqual, 4, 4, 0},
        {&RegExp::CInnerOp::OpGreater, 5, 4, 1},
        {&RegExp::CInnerOp::OpGreaterEqual, 4, 5, 0},
        {&RegExp::CInnerOp::OpLess, 4, 5, 1},
        {&RegExp::CInnerOp::OpLessEqual, 5, 5, 1},
        {&RegExp::CInnerOp::OpBitOr, 4, 1, 5},
        {&RegExp::CInnerOp::OpOr, 0, 3, 1},
        {&RegExp::CInnerOp::OpBitAnd, 6, 3, 2},
        {&RegExp::CInnerOp::OpAnd, 2, 3, 1},
        {&RegExp::CInnerOp::OpBitXor, 6, 3, 5},
    };
    for (const Row& row : rows) {
        // The operator writes its result into the left operand, so it works on a copy and the row
        // stays intact for the failure message.
        int a = row.a;
        (op.*row.fn)(a, row.b);
        EXPECT_EQ(a, row.expected) << row.a << " op " << row.b;
    }
    RegExp::COp base;
    int a = 3;
    base.OpAdd(a, 4);
    EXPECT_EQ(a, 3) << "the base's operators do nothing";
    EXPECT_EQ(base.GetVar("x"), 0);
}
