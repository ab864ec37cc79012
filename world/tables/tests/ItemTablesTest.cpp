/*
 * Checks the item, spell, skill-event and event-definition readers and the number conversions,
 * using tables written as strings. Item rows are either spelled out or built by ItemRow, whose
 * fillers show which column a value came from. Spell tables are first loaded into a CTableCSV and
 * then read by name. Where a reader empties or keeps earlier content, the test puts an entry in
 * beforehand and looks for it afterwards.
 */
#include "world/tables/ItemTables.h"

#include <string>
#include <vector>

#include "behavior/board/Evt2Emotion.h"
#include "foundation/data/CTableCSV.h"
#include "testing/LogCapture.h"
#include "testing/gtest.h"
#include "world/tables/TableNumbers.h"

namespace {

// Item cells are read by position, so only the number of columns and the place of this line as the
// first row matter, not the names.
const char kItemHeader[] =
    "id,name,t3,icon,stack,type,v7,sub,f9,t10,v11,v12,v13,v14,v15,level,list,v18,v19,v20,t21,effect,t23,t24,t25\r\n";

// A row of `cells` cells: the id, then fillers numbered by column.
std::string ItemRow(int id, int cells)
{
    // ItemRow(3, 25) gives "3,2,3,4,...,25": the name cell, column 2, holds "2" and the type cell,
    // column 6, holds "6".
    std::string row = std::to_string(id);
    for (int column = 2; column <= cells; ++column)
        row += "," + std::to_string(column);
    return row + "\r\n";
}

TEST(ItemTableTest, ReadsEveryColumnOfARow)
{
    const std::string text = std::string(kItemHeader) +
                             "1001,苹果,t3,apple.png,1,5,7,2,0,t10,11,12,13,14,15,16,\"3,,5\",18,19,20,t21,"
                             "加十点体力,t23,t24,t25\r\n";
    std::map<int, ItemInfo> items;
    ASSERT_TRUE(ParseItemTable(text, items));
    ASSERT_EQ(items.size(), 1u);
    const ItemInfo& item = items.at(1001);
    EXPECT_EQ(item.id, 1001);
    EXPECT_EQ(item.name, "苹果");
    EXPECT_EQ(item.text3, "t3");
    EXPECT_EQ(item.icon, "apple.png");
    EXPECT_TRUE(item.stackable);
    EXPECT_EQ(item.type, 5);
    EXPECT_EQ(item.value7, 7);
    EXPECT_EQ(item.subKind, 2);
    EXPECT_FALSE(item.flag9);
    EXPECT_EQ(item.text10, "t10");
    EXPECT_EQ(item.values11to16[0], 11);
    EXPECT_EQ(item.values11to16[5], 16);
    // The quotes keep "3,,5" together as one CSV cell; it is cut at its commas afterwards, and the
    // empty piece is dropped.
    EXPECT_EQ(item.list17, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(item.values18to20[0], 18);
    EXPECT_EQ(item.values18to20[2], 20);
    EXPECT_EQ(item.texts21to25[0], "t21");
    EXPECT_EQ(item.texts21to25[1], "加十点体力");
    EXPECT_EQ(item.texts21to25[4], "t25");
}

TEST(ItemTableTest, KeepsOnlyRowsOfTwentyFiveCellsAndTheFirstOfARepeatedId)
{
    // The header is numeric here and still never an item.
    const std::string text = ItemRow(7, 25) + ItemRow(1, 24) + ItemRow(2, 26) + ItemRow(3, 25) +
                             "3,second,x,x,0,9,0,0,0,x,0,0,0,0,0,0,,0,0,0,x,x,x,x,x\r\n";
    std::map<int, ItemInfo> items;
    // Must be gone after parsing, which shows that the map is emptied first.
    items[99] = ItemInfo();
    ASSERT_TRUE(ParseItemTable(text, items));
    // Row 7 stands in the header's place, and rows 1 and 2 have 24 and 26 cells. The second row
    // with id 3 does have 25, so it is refused for its repeated id alone.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.at(3).name, "2");
    EXPECT_EQ(items.at(3).type, 6);
}

TEST(ItemTableTest, RefusesTextThatIsNotCsv)
{
    std::map<int, ItemInfo> items;
    items[1] = ItemInfo();
    // Empty text is refused, and the item put in before is gone even so.
    EXPECT_FALSE(ParseItemTable("", items));
    EXPECT_TRUE(items.empty());
    // The quote is never closed, so the parser fails although the header is well formed.
    EXPECT_FALSE(ParseItemTable(std::string(kItemHeader) + "1,\"open quote\r\n", items));
}

TEST(TableNumbersTest, ReadsLikeTheCLibraryAndHoldsAtTheLimits)
{
    // Covers leading blanks, a sign, trailing letters and no digits at all. The last two fit in 64
    // bits but not in 32, so they are held at the limits.
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"42", 42},
                 {"  -7x", -7},
                 {"abc", 0},
                 {"", 0},
                 {"+3", 3},
                 {"99999999999", INT32_MAX},
                 {"-99999999999", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(TableInt(c.text), c.value) << c.text;
    EXPECT_FLOAT_EQ(TableFloat("0.35abc"), 0.35f);
    EXPECT_EQ(TableFloat("nan"), 0.0f);
    // 1e300 is a finite double, but it is above what TableFloat lets through.
    EXPECT_EQ(TableFloat("1e300"), 0.0f);
}

const char kSpellHeader[] =
    "skill_id,require_level,copper,req_skillid,req_level,training_time,training_copper,decrease_hp,emotion,name,"
    "skill_icon1,skill_icon2,skill_icon3,description\r\n";

TEST(SpellTableTest, ReadsByColumnNameAndSortsById)
{
    CTableCSV table;
    // The ids come as 30, 10, 20, so the order checked below can only come from the sort.
    ASSERT_TRUE(table.LoadText("spell.txt", std::string(kSpellHeader) +
                                                "30,3,300,0,0,60,5,10,1,火球,f1,f2,f3,烧\r\n"
                                                "10,1,100,0,0,60,5,10,2,冰块,i1,i2,i3,冻\r\n"
                                                "20,2,200,10,2,60,5,10,3,雷电,t1,t2,t3,劈\r\n"));
    std::vector<SpellInfo> spells;
    ReadSpellTable(table, spells);
    ASSERT_EQ(spells.size(), 3u);
    EXPECT_EQ(spells[0].skill_id, 10);
    EXPECT_EQ(spells[1].skill_id, 20);
    EXPECT_EQ(spells[2].skill_id, 30);
    // Row 20 has different values in these columns, so a mix-up between them would show.
    EXPECT_EQ(spells[1].req_skillid, 10);
    EXPECT_EQ(spells[1].req_level, 2);
    EXPECT_EQ(spells[1].copper, 200);
    EXPECT_EQ(spells[1].emotion, 3);
    EXPECT_EQ(spells[1].name, "雷电");
    EXPECT_EQ(spells[1].skill_icon3, "t3");
    EXPECT_EQ(spells[1].description, "劈");
}

TEST(SpellTableTest, AMissingColumnIsReportedPerRowAndLeavesTheFieldZero)
{
    std::string header = kSpellHeader;
    // Seven characters are the name and its comma. The data rows have 13 cells to match the
    // shortened header.
    header.replace(header.find("copper,"), 7, "");
    CTableCSV table;
    ASSERT_TRUE(table.LoadText("spell.txt", header + "5,1,0,0,60,5,10,1,a,b,c,d,e\r\n6,1,0,0,60,5,10,1,a,b,c,d,e\r\n"));
    std::vector<SpellInfo> spells;
    LogCapture capturedLog;
    ReadSpellTable(table, spells);
    const std::string out = capturedLog.Take();
    ASSERT_EQ(spells.size(), 2u);
    EXPECT_EQ(spells[0].copper, 0);
    EXPECT_EQ(spells[0].req_skillid, 0);
    // The name is still right, so the columns after the missing one haven't shifted.
    EXPECT_EQ(spells[1].name, "a");
    size_t count = 0;
    // Searching on from at + 1 finds each further copy of the message; two rows must give two.
    for (size_t at = out.find("[CSV] tag 'copper' not found in spell.txt\n"); at != std::string::npos;
         at = out.find("[CSV] tag 'copper' not found in spell.txt\n", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}

TEST(SkillEventTest, ReadsNameAndConditionLines)
{
    std::map<std::string, std::string> events{{"old", "1"}};
    ParseSkillEvents(
        "// comment\r\n"
        "hungry  ,  food < 10 \r\n"
        "two,commas,here\r\n"
        "nocomma\r\n"
        "hungry, food < 99\r\n"
        "tired,energy<5",
        events);
    // "old" is gone, lines with three pieces or one are skipped, and the second "hungry" doesn't
    // replace the first. The last line is read without a line end.
    EXPECT_EQ(events, (std::map<std::string, std::string>{{"hungry", "food < 10"}, {"tired", "energy<5"}}));
}

TEST(EventDefTest, ReadsLinesOfAtLeastEightWords)
{
    Evt2Emotion table;
    // Put in beforehand to show that ParseEventDefs doesn't empty the table.
    table.Add("kept", EventDef{"kept", 9, 9, 9, 9, 9, 9, 9});
    ParseEventDefs(
        "name prio type sad smile angry mild boring\r\n"
        "feed 5 1 -2 10 0 3 -4\r\n"
        "short 1 2 3 4 5 6\r\n"
        "long 1 2 3 4 5 6 7 ignored\r\n"
        "feed 6 2 0 0 0 0 0",
        table);
    // The heading has eight words, so it is stored like any other line, and its words read as 0.
    const EventDef header = table.Find("name");
    EXPECT_EQ(header.name, "name");
    EXPECT_EQ(header.evtprio, 0);
    EXPECT_EQ(header.boring, 0);
    const EventDef feed = table.Find("feed");
    EXPECT_EQ(feed.evtprio, 6);  // the later line replaces the earlier
    EXPECT_EQ(feed.evtaddtype, 2);
    // With only seven words the line was skipped; Find then gives a definition with an empty name.
    EXPECT_TRUE(table.Find("short").name.empty());
    // The ninth word is ignored and the first eight are used.
    const EventDef longer = table.Find("long");
    EXPECT_EQ(longer.evtprio, 1);
    EXPECT_EQ(longer.sad, 3);
    EXPECT_EQ(longer.smile, 4);
    EXPECT_EQ(longer.angry, 5);
    EXPECT_EQ(longer.mild, 6);
    EXPECT_EQ(longer.boring, 7);
    EXPECT_EQ(table.Find("kept").evtprio, 9);
}

}  // namespace
