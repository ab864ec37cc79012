/*
 * Checks the rules that turn a pet's raw numbers into what is shown or compared: user ids from
 * account names, power from attributes, level, level span and age group from experience, and the
 * category of an item. Most tests run a table of inputs and expected results, with values on both
 * sides of a limit. The level rules are called through PetLevelTable, so the same checks fit a
 * filled world, an empty one and the class without levels.
 */
#include <climits>
#include <string>

#include "testing/gtest.h"
#include "world/Avatar.h"
#include "petrec/PetRules.h"
#include "world/tests/FakeAvatarHost.h"

namespace {

TEST(PetRulesTest, HashStringIsTheStandardCrc32AsASignedInt)
{
    // Published CRC-32 values (IEEE 802.3, reflected, start and final inversion): "123456789" is
    // the algorithm's check value 0xCBF43926; the others were worked out independently of this code.
    const struct {
        // Values with the top bit set do not fit an int, and braces forbid such a narrowing, hence
        // the casts; 0x352441C2 fits as it is.
        std::string text;
        int hash;
    } cases[] = {
        {"", 0},
        {"123456789", static_cast<int>(0xCBF43926u)},
        {"a", static_cast<int>(0xE8B7BE43u)},
        {"abc", 0x352441C2},
        {"\xB3\xE8\xCE\xEF", static_cast<int>(0xECBEBA59u)},  // a GBK pet name
        {"user#mail.com", 0x5D34FAB4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HashString(c.text), c.hash) << c.text;
    EXPECT_LT(HashString("123456789"), 0);
}

TEST(PetRulesTest, UserIdOfJidHashesThePartBeforeTheFirstAt)
{
    EXPECT_EQ(UserIdOfJid("abc@im.example"), 0x352441C2);
    // Only the first at sign counts, and without one the whole text is hashed. With nothing before
    // it the result is 0, the hash of the empty text.
    EXPECT_EQ(UserIdOfJid("abc@im@x"), 0x352441C2);
    EXPECT_EQ(UserIdOfJid("abc"), 0x352441C2);
    EXPECT_EQ(UserIdOfJid("@im.example"), 0);
}

TEST(PetRulesTest, PowerRoundsToSinglePrecisionBeforeTruncating)
{
    // The results fit weights of 0.3, 0.2 and 0.5: 39 in the third place gives 19.5, cut to 19,
    // and 6 with 1 gives 1.8 + 0.2 = 2.
    const struct {
        int a0, a1, a2;
        int power;
    } cases[] = {
        {10, 10, 10, 10},
        {40, 0, 0, 12},
        {0, 0, 39, 19},
        {0, 0, 40, 20},
        {0, 5, 0, 1},
        // 1.9999999999999998 in double precision, 2 once rounded to single precision.
        {6, 1, 0, 2},
        {31, 1, 1, 10},
        {-40, 0, 0, -12},
        // A buddy's record may hold anything: the result stays within the int range.
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        PetInfo record;
        record.attributes[0] = c.a0;
        record.attributes[1] = c.a1;
        record.attributes[2] = c.a2;
        EXPECT_EQ(CalcPetPower(record), c.power) << c.a0 << " " << c.a1 << " " << c.a2;
    }
}

TEST(PetRulesTest, LevelCountsTheThresholdsAtOrBelowTheExperience)
{
    FakeAvatarHost sources;
    const PetLevelTable& levels = sources.world;
    const struct {
        int exp;
        int level;
    } cases[] = {
        {INT_MIN, 0}, {-1, 0}, {0, 0}, {99, 0}, {100, 1}, {199, 1}, {200, 2}, {6999, 69}, {7000, 70}, {INT_MAX - 1, 70},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levels.LevelOfExp(c.exp), c.level) << c.exp;
}

TEST(PetRulesTest, LevelSpanGivesWhatIsStillNeededAndTheLevelsWidth)
{
    FakeAvatarHost sources;
    // INT_MAX closes the table and opens no level. For 200 experience the level runs from 100 to
    // 250, so 50 are still needed out of a span of 150.
    sources.world.levels = {100, 250, 450, INT_MAX};
    const PetLevelTable& levels = sources.world;
    const struct {
        int exp;
        int stillNeeded, span;
    } cases[] = {
        // A threshold starts its level.
        {100, 150, 150},
        {200, 50, 150},
        {250, 200, 200},
        {449, 1, 200},
        // The top level: nothing more is needed; the span is the last real threshold.
        {450, 0, 450},
        {INT_MAX - 1, 0, 450},
        // Level 0 counts from 0.
        {40, 60, 100},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that both results are really written, even when they are 0.
        int stillNeeded = -1, span = -1;
        levels.GetLevelExpSpan(c.exp, stillNeeded, span);
        EXPECT_EQ(stillNeeded, c.stillNeeded) << c.exp;
        EXPECT_EQ(span, c.span) << c.exp;
    }
}

TEST(PetRulesTest, AgeGroupGoesByTensOfLevelsAndIsSevenForNpcIds)
{
    FakeAvatarHost sources;
    const PetLevelTable& levels = sources.world;
    // The group is the level divided by ten, at most 6: 3500 is level 35, group 3, and 7000 is
    // level 70 but still group 6. Ids from 100 to 999 give 7 whatever the experience; 99 and 1000
    // do not.
    const struct {
        int exp, id;
        int group;
    } cases[] = {
        {0, 0, 0},     {950, 0, 0},     {1000, 0, 1}, {1999, 0, 1},       {2000, 0, 2}, {3500, 0, 3},
        {4000, 0, 4},  {5999, 0, 5},    {6000, 0, 6}, {7000, 0, 6},       {0, 100, 7},  {6500, 999, 7},
        {1000, 99, 1}, {1000, 1000, 1}, {0, -5, 0},   {2500, INT_MIN, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levels.AgeGroupOf(c.exp, c.id), c.group) << c.exp << " " << c.id;
}

TEST(PetRulesTest, WithoutTablesThereAreNoLevels)
{
    // Neither the stand-in for no tables nor tables without a usable threshold count a level.
    const NoPetLevels none;
    const WorldMgr empty;
    const PetLevelTable* const tables[] = {&none, &empty};
    for (const PetLevelTable* levels : tables) {
        EXPECT_EQ(levels->LevelOfExp(5000), 0);
        int stillNeeded = -1, span = -1;
        levels->GetLevelExpSpan(5000, stillNeeded, span);
        EXPECT_EQ(stillNeeded, 0);
        EXPECT_EQ(span, 0);
        EXPECT_EQ(levels->AgeGroupOf(5000, 0), 0);
        // The group for NPC ids depends on the id alone, so it needs no thresholds.
        EXPECT_EQ(levels->AgeGroupOf(5000, 100), 7);
    }
}

TEST(PetRulesTest, ItemCategoryFollowsTheItemType)
{
    FakeAvatarHost sources;
    const struct {
        int type;
        int category;
    } cases[] = {
        {1, 0}, {2, 0}, {3, 0},  {4, 0},  {5, 1},  {8, 2}, {13, 3}, {7, 4},
        {6, 5}, {9, 6}, {10, 6}, {11, 6}, {12, 6}, {0, 6}, {14, 6},
    };
    // Made before the items exist, so the category has to be looked up at the time of the call.
    const Avatar avatar(&sources);
    for (const auto& c : cases) {
        sources.AddItem(500 + c.type, c.type, true);
        EXPECT_EQ(avatar.ItemCategoryOf(500 + c.type), c.category) << "type " << c.type;
    }
    // This id was never added, and an unknown item falls into the same category as an unlisted
    // type.
    EXPECT_EQ(avatar.ItemCategoryOf(4242), Avatar::kOtherCategory);
}

}  // namespace
