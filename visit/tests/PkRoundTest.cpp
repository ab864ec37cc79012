/*
 * Checks the byte form of a fight round, the list of package items usable in a fight, and the
 * score texts. The round tests share one valid sample: it is encoded, its bytes are read or
 * spoiled at fixed offsets, and the body is decoded into a round that already holds values, which
 * shows what a decode replaces and what it leaves alone. The item test goes from a fake host's
 * package through PkFightWorldProgram to BuildSpellList.
 */
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "behavior/BehaviorProgram.h"
#include "net/CBusinessInterface.h"
#include "testing/gtest.h"
#include "visit/PkFight.h"
#include "visit/PkFightWorldProgram.h"
#include "visit/PkRound.h"
#include "visit/SpellList.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

// A round the decoder accepts as it stands: kind 0 goes with a skill id such as 992005, kind 1
// with an item id such as 8001. The malformed cases start from it, so the spoiled part alone
// causes the refusal. Attributes run from 100 to 110, so a value tells which slot it came from.
PkRound SampleRound()
{
    PkRound round;
    round.petId = 4711;
    round.kind = 0;
    round.choice = 992005;
    round.skillLevel = 7;
    round.skillBonus = 33;
    for (int i = 0; i < PkRound::kAttributeCount; ++i)
        round.attributes[i] = 100 + i;
    round.extra = 250;
    round.fileName = "pknew.tlk";
    round.scriptName = "hit";
    round.itemEntry = 0;
    return round;
}

uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    // Low byte first: 4711 is stored as 67 12 00 00 in hex. Without the step through unsigned
    // char, a byte of 0x80 or more could be sign-extended and set all the higher bits.
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    return value;
}

// Overwrites four bytes and keeps the length, so the cases built with it are refused for the value
// alone.
void PutU32At(std::string& bytes, size_t offset, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(PkRoundWire, LaysOutTheFieldsAndRoundTrips)
{
    PkRound sent = SampleRound();
    sent.kind = 1;
    sent.choice = 8001;
    sent.itemEntry = 65;
    const std::string body = EncodePkRound(sent);

    // 70 bytes come before the strings: five 4-byte numbers, a 2-byte count, eleven 4-byte
    // attributes and the extra value. Each string follows its 2-byte length, and the item entry
    // closes the body at 90 bytes. The offsets below depend on this.
    ASSERT_EQ(body.size(), 70u + 2 + 9 + 2 + 3 + 4);
    EXPECT_EQ(U32At(body, 0), 4711u);
    EXPECT_EQ(U32At(body, 8), 8001u);
    EXPECT_EQ(body[20], 11);
    EXPECT_EQ(body[21], 0);
    EXPECT_EQ(U32At(body, 22), 100u);
    EXPECT_EQ(U32At(body, 62), 110u);
    EXPECT_EQ(U32At(body, 66), 250u);
    // The explicit length 11 is needed because the literal holds a zero byte, where the string
    // would otherwise end.
    EXPECT_EQ(body.substr(70, 11), std::string("\x09\x00pknew.tlk", 11));
    EXPECT_EQ(U32At(body, body.size() - 4), 65u);

    PkRound got;
    got.scriptStarted = true;
    ASSERT_TRUE(DecodePkRound(body, got));
    EXPECT_EQ(got.petId, sent.petId);
    EXPECT_EQ(got.kind, 1);
    EXPECT_EQ(got.choice, 8001);
    EXPECT_EQ(got.skillLevel, sent.skillLevel);
    EXPECT_EQ(got.skillBonus, sent.skillBonus);
    for (int i = 0; i < PkRound::kAttributeCount; ++i)
        EXPECT_EQ(got.attributes[i], sent.attributes[i]) << i;
    EXPECT_EQ(got.extra, 250);
    EXPECT_EQ(got.fileName, "pknew.tlk");
    // The buddy's script is played here by its answering half.
    EXPECT_EQ(got.scriptName, "hitF");
    EXPECT_EQ(got.itemEntry, 65);
    // The flags are this client's own.
    EXPECT_TRUE(got.scriptStarted);
    EXPECT_FALSE(got.scriptFinished);
}

TEST(PkRoundWire, FewerAttributesLeaveTheRestZero)
{
    // Three attributes, then the fields after them.
    std::string body = EncodePkRound(SampleRound());
    body[20] = 3;
    // Removes bytes 34 to 65, the last eight attributes, so the extra value directly follows the
    // third one.
    body.erase(22 + 3 * 4, 8 * 4);
    PkRound got;
    // A leftover in the last slot, which the decoder must clear although the body has no value for
    // it.
    got.attributes[10] = 9;
    ASSERT_TRUE(DecodePkRound(body, got));
    EXPECT_EQ(got.attributes[2], 102);
    EXPECT_EQ(got.attributes[3], 0);
    EXPECT_EQ(got.attributes[10], 0);
    EXPECT_EQ(got.extra, 250);
    EXPECT_EQ(got.scriptName, "hitF");
}

TEST(PkRoundWire, EveryShortBodyIsRefused)
{
    const std::string body = EncodePkRound(SampleRound());
    const PkRound before = SampleRound();
    for (size_t size = 0; size < body.size(); ++size) {
        PkRound got = before;
        EXPECT_FALSE(DecodePkRound(body.substr(0, size), got)) << size << " bytes";
        // A decode that had stored its strings would have left "hitF" here, so a cut body must not
        // change the name.
        EXPECT_EQ(got.scriptName, "hit") << size << " bytes";
    }
}

struct MalformedCase {
    const char* what;
    std::function<void(std::string&)> spoil;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// its raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.what;
}

class MalformedRounds : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedRounds, AreRefusedAndLeaveTheRoundAlone)
{
    std::string body = EncodePkRound(SampleRound());
    GetParam().spoil(body);
    PkRound got;
    got.choice = 77;
    got.scriptName = "old";
    EXPECT_FALSE(DecodePkRound(body, got));
    EXPECT_EQ(got.choice, 77);
    EXPECT_EQ(got.scriptName, "old");
}

INSTANTIATE_TEST_SUITE_P(
    PkRoundWire, MalformedRounds,
    ::testing::Values(
        // Twelve attributes: one value more than a round holds; the body carries it too.
        MalformedCase{"12 attributes",
                      [](std::string& b) {
                          // The four bytes inserted at 66 keep the later fields in step with the
                          // count, so only the limit of eleven can refuse this body.
                          b[20] = 12;
                          b.insert(66, std::string(4, '\0'));
                      }},
        MalformedCase{"count 0xFFFF", [](std::string& b) { b[20] = b[21] = '\xFF'; }},
        MalformedCase{"file name longer than the body", [](std::string& b) { b[70] = '\x7F'; }},
        MalformedCase{"script name cut", [](std::string& b) { b.resize(b.size() - 5); }},
        MalformedCase{"no item entry", [](std::string& b) { b.resize(b.size() - 4); }},
        MalformedCase{"pet id 0", [](std::string& b) { PutU32At(b, 0, 0); }},
        MalformedCase{"kind 1 for a skill", [](std::string& b) { PutU32At(b, 4, 1); }},
        MalformedCase{"kind 0 for an item", [](std::string& b) { PutU32At(b, 8, 8001); }},
        MalformedCase{"choice beyond the keys", [](std::string& b) { PutU32At(b, 8, 1000000); }},
        MalformedCase{"negative skill level", [](std::string& b) { PutU32At(b, 12, 0xFFFFFFFFu); }},
        MalformedCase{"huge bonus", [](std::string& b) { PutU32At(b, 16, 0x7FFFFFFFu); }},
        MalformedCase{"negative attribute", [](std::string& b) { PutU32At(b, 22 + 4 * 5, 0xFFFFFFF0u); }},
        MalformedCase{"huge extra", [](std::string& b) { PutU32At(b, 66, 2000000); }},
        MalformedCase{"negative item entry", [](std::string& b) { PutU32At(b, b.size() - 4, 0x80000000u); }}));

PackageItem Entry(int key, int itemId)
{
    PackageItem item;
    item.entryId = key;
    item.itemId = itemId;
    item.equipped = 1;
    item.count = 1;
    return item;
}

// The program's fight items come from the role's package: items of type 8 (category 2) whose ids
// are fight items and which the item table knows, in package order.
TEST(SpellList, TakesTheKnownFightItemsOfThePackageInOrder)
{
    FakeAvatarHost sources;
    for (int id : {2999, 3000, 3999, 4000, 7999, 8000, 8999, 9000})
        sources.AddItem(id, 8, true);
    sources.AddItem(3500, 1, true);  // a fight item id of another category
    // The ids sit on both sides of the limits 3000 to 3999 and 8000 to 8999. Keys follow package
    // order, so the expected 1, 3, 8, 10 also proves that nothing was sorted by id.
    sources.role->package = {Entry(1, 8999), Entry(2, 2999), Entry(3, 3000), Entry(4, 4000), Entry(5, 8500),
                             Entry(6, 7999), Entry(7, 9000), Entry(8, 3999), Entry(9, 3500), Entry(10, 8000)};

    BehaviorProgram behaviour;
    CBusinessInterface client;
    PkFightWorldProgram world(&sources, behaviour, client);
    ASSERT_EQ(world.World(), &sources.world);
    const SpellList list = BuildSpellList(world.OwnFightItems(), *world.World());
    std::vector<int> keys;
    for (const SpellEntry& entry : list) {
        keys.push_back(entry.item.entryId);
        ASSERT_NE(entry.info, nullptr);
        EXPECT_EQ(entry.info->id, entry.item.itemId);
        // The same address, not just an equal item: the list points into the world's item table,
        // which must outlive it.
        EXPECT_EQ(entry.info, &sources.world.items.at(entry.item.itemId));
    }
    // 8500 is not in the table; 2999, 4000, 7999, 9000 are no fight items; 3500 is no category 2.
    EXPECT_EQ(keys, (std::vector<int>{1, 3, 8, 10}));
}

TEST(PkScore, TextListsThePositiveOfTheFirstFourDeltas)
{
    struct Case {
        std::vector<int32_t> deltas;
        std::string text;
    };
    // Fewer than four deltas give no text at all, and a fifth is ignored. In {12, 0, -3, 40} the
    // zero and the negative are skipped, leaving the first and fourth labels.
    const Case cases[] = {
        {{}, ""},
        {{5, 1, 1}, ""},
        {{0, 0, 0, 0, 9, 9}, ""},
        {{12, 0, -3, 40}, "经验：+12 铜：+40 "},
        {{1, 2, 3, 4, 5}, "经验：+1 金：+2 彩虹徽章：+3 铜：+4 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PkFight::ScoreText(c.deltas), c.text) << c.deltas.size();
    EXPECT_EQ(PkFight::ScoreResultText(1), "获胜");
    EXPECT_EQ(PkFight::ScoreResultText(2), "失败");
}

}  // namespace
