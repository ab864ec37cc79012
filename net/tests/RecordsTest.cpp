// Reply fields, result codes and the role, package and skill records.
#include "foundation/core/CBase64.h"
#include "net/ReplyFields.h"
#include "net/ResultCodes.h"
#include "net/RoleRecord.h"

#include "testing/gtest.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds hand-made bodies and field lists to the reply splitter, the field reader, the result texts
// and the record parsers, without a client. A body is split at ';', and a reader or Parse function
// then takes fields from a given position. The parsers move that position past what they read; the
// tests for short input check that it stays put on failure. Most inputs use distinct numbers, so a
// wrong value shows which field was read by mistake.
std::string B64(const std::string& s)
{
    std::string out;
    PublicLib::CBase64().Encode(out, s);
    return out;
}

// A role record in wire form; field n (1-based) of the record holds 1000 + n unless given.
ReplyFieldList RoleFields(const std::string& flag, const std::string& encodedName)
{
    ReplyFieldList f;
    for (int n = 1; n <= 65; ++n)
        f.push_back(std::to_string(1000 + n));
    // Indexes are zero-based, so these two are fields 4 and 5 of the record, the flag and the
    // Base64 name.
    f[3] = flag;
    f[4] = encodedName;
    return f;
}

}  // namespace

TEST(ReplyFieldsTest, DecimalsReadLikeAtoi)
{
    // Blanks and a sign may lead, reading stops at the first other character, and text without
    // digits gives 0. Larger numbers keep their low 32 bits: 4294967295 is 0xFFFFFFFF and reads as
    // -1, 2147483648 is 0x80000000 and reads as INT32_MIN.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"0", 0}, {"42", 42}, {"-7", -7},         {"  12abc", 12},          {"abc", 0},
                 {"", 0},  {"+5", 5},  {"4294967295", -1}, {"2147483648", INT32_MIN}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
}

TEST(ReplyFieldsTest, ResultIsFieldZeroOrHundredWithoutFields)
{
    EXPECT_EQ(ReplyResult(SplitReply("")), kResultEmpty);
    EXPECT_EQ(ReplyResult(SplitReply("13;x")), 13);
    // Field zero exists here but is empty, which reads as 0 and so as success; a body without
    // fields gives kResultEmpty instead.
    EXPECT_EQ(ReplyResult(SplitReply(";x")), 0);
    // SplitReply drops the empty piece behind a final ';', leaving "a", "" and "b"; the variant
    // below keeps it as a fourth.
    EXPECT_EQ(SplitReply("a;;b;").size(), 3u);
    EXPECT_EQ(SplitReplyKeepEmpty("a;;b;", ';').size(), 4u);
    EXPECT_EQ(SplitReplyKeepEmpty("", ';').size(), 1u);
    // Read straight from the body, the result is the one the split fields give.
    for (const char* body : {"", "13;x", ";x", ";", "7", " -3;9", "4x;1", "x;5", "12345678901;0"})
        EXPECT_EQ(ReplyResult(std::string(body)), ReplyResult(SplitReply(body))) << body;
}

TEST(ReplyFieldsTest, ReaderNeverReadsPastTheLastField)
{
    ReplyFieldList f = {"1", "2"};
    // Starting at index 1 leaves one field, so the second read must fail.
    FieldReader reader(f, 1);
    int32_t v = 0;
    EXPECT_TRUE(reader.Int(v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(reader.Int(v));
    // A start beyond the end is allowed and simply has nothing left to read.
    EXPECT_FALSE(FieldReader(f, 5).Has(0));
}

TEST(ReplyFieldsTest, SplitKeepsItsCountButReaderFindsTheEmptyLastField)
{
    // The split's count stays the splitter's; the reader sees every field of the body, the empty
    // last one of a body ending with ';' too.
    struct Case {
        const char* body;
        size_t split;
        std::vector<std::string> read;
    } cases[] = {
        {"", 0, {}},
        {";", 1, {"", ""}},
        {"0;a", 2, {"0", "a"}},
        {"0;a;", 2, {"0", "a", ""}},
        {"0;;", 2, {"0", "", ""}},
        {"0;a;b;", 3, {"0", "a", "b", ""}},
    };
    for (const Case& c : cases) {
        ReplyFieldList fields = SplitReply(c.body);
        EXPECT_EQ(fields.size(), c.split) << c.body;
        // For "0;a;" the split holds 2 fields, but this count is 3, as the final ';' announces one
        // more empty field.
        EXPECT_EQ(fields.WithEmptyLast(), c.read.size()) << c.body;
        FieldReader reader(fields, 0);
        std::vector<std::string> read;
        // Text succeeds on an empty field and fails only when no field is left, so the loop
        // collects the empty ones too.
        for (std::string text; reader.Text(text);)
            read.push_back(text);
        EXPECT_EQ(read, c.read) << c.body;
        EXPECT_FALSE(reader.Has(1)) << c.body;
    }

    // Counted entries whose last text is empty are whole; one field fewer is still short.
    ReplyFieldList full = SplitReply("0;2;7;a;8;");
    FieldReader entries(full, 1);
    size_t count = 0;
    // Two entries of two fields need four fields after the count: "7", "a", "8" and the empty last
    // one. Without the final ';', as in the cut body below, three are left and the count is
    // refused.
    ASSERT_TRUE(entries.Count(2, count));
    EXPECT_EQ(count, 2u);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    EXPECT_TRUE(FieldReader(full, 2).Pairs(2, pairs));
    // Pairs reads both halves as decimals, so "a" and the empty text become 0.
    EXPECT_EQ(pairs, (std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {8, 0}}));
    ReplyFieldList cut = SplitReply("0;2;7;a;8");
    EXPECT_FALSE(FieldReader(cut, 1).Count(2, count));
    EXPECT_EQ(full.At(4), "8");
    EXPECT_EQ(full.At(5), "");
    // An index past the end gives empty text rather than an error, so At alone cannot tell a
    // missing field from an empty one.
    EXPECT_EQ(full.At(99), "");
}

TEST(RoleRecordTest, PackageEntryWithAnEmptyLastTextIsWhole)
{
    ReplyFieldList fields = SplitReply("0;2;7001;10;0;0;3;hat;7002;31;1;0;1;");
    size_t position = 1;
    std::vector<PackageItem> items;
    ASSERT_TRUE(ParsePackageList(position, items, fields));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "hat");
    EXPECT_EQ(items[1].entryId, 7002);
    EXPECT_EQ(items[1].count, 1);
    EXPECT_EQ(items[1].text, "");
    // From 1, the position passes the count and two entries of six fields: 1 + 1 + 12 = 14. The
    // split holds 13 fields, so the empty last one has been counted as read.
    EXPECT_EQ(position, 14u);
}

TEST(ResultCodesTest, TextsOfKnownAndUnknownCodes)
{
    EXPECT_STREQ(ResultCodeText(0), "OK");
    EXPECT_STREQ(ResultCodeText(7), "连接失败");
    EXPECT_STREQ(ResultCodeText(10), "连接超时");
    EXPECT_STREQ(ResultCodeText(4), ResultCodeText(9));
    EXPECT_STREQ(ResultCodeText(100), "返回结果为空");
    EXPECT_STREQ(ResultCodeText(2), "Unknow Result");
    EXPECT_STREQ(ResultCodeText(38), "Unknow Result");
}

TEST(RoleRecordTest, ParsedAtPositionFiveLeavesPositionAtSeventy)
{
    // Five fields stand before the record and one after it. The 65 fields of the record must take
    // the position from 5 to 70 and leave "tail" unread.
    ReplyFieldList fields = {"0", "1", "2", "3", "4"};
    ReplyFieldList role = RoleFields("7", B64(u8"咪咪"));
    fields.insert(fields.end(), role.begin(), role.end());
    fields.push_back("tail");

    RoleRecord record;
    record.package.push_back(PackageItem());
    size_t position = 5;
    ASSERT_TRUE(ParseRoleRecord(position, record, fields));
    EXPECT_EQ(position, 70u);
    EXPECT_EQ(record.roleId, 1001);
    EXPECT_EQ(record.petType, 1002);
    EXPECT_EQ(record.roleValue, 1003);
    EXPECT_TRUE(record.roleFlag);
    EXPECT_EQ(record.name, "咪咪");  // converted to the program's code page
    EXPECT_EQ(record.experience, 1007);
    EXPECT_EQ(record.skillPoints, 1010);
    // The values begin at field 11 of the record, so values[k] holds 1011 + k; the 55 of them end
    // with field 65.
    EXPECT_EQ(record.values[0], 1011);
    EXPECT_EQ(record.values[15], 1026);
    EXPECT_EQ(record.values[16], 1027);
    EXPECT_EQ(record.values[54], 1065);
    EXPECT_EQ(record.package.size(), 1u);  // left alone
}

TEST(RoleRecordTest, FlagZeroEmptyNameAndShortRecords)
{
    ReplyFieldList fields = RoleFields("0", "");
    RoleRecord record;
    size_t position = 0;
    ASSERT_TRUE(ParseRoleRecord(position, record, fields));
    EXPECT_FALSE(record.roleFlag);
    EXPECT_EQ(record.name, "");

    // With 64 of 65 fields the parser must refuse before it writes anything, so the role id stays
    // 0.
    fields.pop_back();
    RoleRecord untouched;
    position = 0;
    EXPECT_FALSE(ParseRoleRecord(position, untouched, fields));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(untouched.roleId, 0);
}

TEST(RoleRecordTest, PackageEntriesAndSkills)
{
    ReplyFieldList fields = {"7", "11", "3001", "1", "0", "4", "", "12", "3002", "0", "9"};
    size_t position = 1;
    PackageItem item;
    ASSERT_TRUE(ParsePackageItem(position, item, fields));
    EXPECT_EQ(item.entryId, 11);
    EXPECT_EQ(item.itemId, 3001);
    EXPECT_EQ(item.equipped, 1);
    EXPECT_EQ(item.count, 4);
    EXPECT_EQ(item.text, "");
    // An entry takes six fields, its empty text included, so the position goes from 1 to 7.
    EXPECT_EQ(position, 7u);
    EXPECT_FALSE(ParsePackageItem(position, item, fields));  // only four fields left
    EXPECT_EQ(position, 7u);

    ReplyFieldList skills = {"1", "2", "3", "4", "5"};
    SkillRecord skill;
    position = 0;
    ASSERT_TRUE(ParseSkillRecord(position, skill, skills));
    // The id is the second of the five fields and the strength the fifth. Reading them uses up the
    // list, so the second parse below fails.
    EXPECT_EQ(skill.skillId, 2);
    EXPECT_EQ(skill.skillStrength, 5);
    EXPECT_FALSE(ParseSkillRecord(position, skill, skills));

    // Counted lists: a count the fields cannot hold reads nothing and leaves the list alone.
    ReplyFieldList counted = {"1", "1", "2", "3", "4", "5"};
    // Three old entries, to show that parsing replaces the list instead of adding to it.
    std::vector<SkillRecord> list(3);
    position = 0;
    ASSERT_TRUE(ParseSkillList(position, list, counted));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].skillStrength, 5);
    EXPECT_EQ(position, 6u);
    // Two skills would need ten fields, and five follow the count.
    counted[0] = "2";
    position = 0;
    EXPECT_FALSE(ParseSkillList(position, list, counted));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(list.size(), 1u);
}
