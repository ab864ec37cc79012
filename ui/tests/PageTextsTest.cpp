// The page helpers' texts that need no window: result codes, message-box pages, the time left of
// activity timers, trimming and cutting, row templates, placeholders, the travel lists and the pet
// status texts.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "testing/gtest.h"
#include "ui/PageTexts.h"
#include "ui/PetStatusTexts.h"
#include "ui/TravelOptions.h"

namespace {

// The string starts as "stale", so a code for which ResultCodeText wrote nothing would show up as
// a mismatch instead of as an empty text.
std::string TextOf(int code)
{
    std::string out = "stale";
    ResultCodeText(code, out);
    return out;
}

TEST(ResultCodes, KnownCodesHaveTheirTexts)
{
    // Codes 4 and 9 share one text, and so do 52, 54 and 55, while 53 between them has its own.
    // Folding 52 to 55 into one range would break the 53 row.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "操作成功！"},
        {1, "操作失败，请重试！"},
        {4, "很抱歉，您的Felbix不是最新版本，请升级！"},
        {9, "很抱歉，您的Felbix不是最新版本，请升级！"},
        {10, "很抱歉，游戏与服务器连接超时，请重新尝试！"},
        {16, "抱歉，您的金币数量不够哦！"},
        {30, "好像有点问题!辛苦了，再试一下！"},  // the one ASCII "!"
        {34, "这个任务已经完成。"},
        {52, "这个东西不能使用！"},
        {54, "这个东西不能使用！"},
        {55, "这个东西不能使用！"},
        {53, "已经在使用中"},
        {56, "此邮箱已被使用，请重新输入！"},
        {100, "抱歉，请重新操作！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.code), c.text) << c.code;
}

TEST(ResultCodes, OtherCodesShowTheirNumber)
{
    // These sit next to known codes (2, 57, 99 and 101) or at the ends of int. The number is
    // compared with std::to_string, so a negative code keeps its minus sign and INT_MIN prints in
    // full.
    for (int code : {2, 22, 23, 24, 35, 38, 41, 49, 57, 99, 101, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(TextOf(code), "错误代码：" + std::to_string(code)) << code;
}

TEST(MessageBoxes, FlagsOneOrFourAskYesOrNo)
{
    // Either bit 0 or bit 2 selects the yes/no page, and 5 sets both. Higher bits play no part:
    // 0x30 gives the OK page, and 0x31 asks only because bit 0 is added to it.
    const struct {
        unsigned flags;
        const char* page;
    } cases[] = {{0, "DlgOK.htm"},    {1, "DlgYesNo.htm"}, {2, "DlgOK.htm"},      {4, "DlgYesNo.htm"},
                 {5, "DlgYesNo.htm"}, {0x30, "DlgOK.htm"}, {0x31, "DlgYesNo.htm"}};
    for (const auto& c : cases)
        EXPECT_STREQ(MessageBoxPage(c.flags), c.page) << c.flags;
}

TEST(TimeLeft, MinutesAndSecondsOfWhatIsLeft)
{
    // All times are 32-bit milliseconds. In the first row 125900 ms make 125 whole seconds, which
    // is 2 * 60 + 5. In the last row 20 - 0xFFFFFFF0 wraps to 36 ms elapsed, leaving 60964 ms, so
    // "01:00". In the third row 8000 ms have passed of 4000; the result must stop at zero, because
    // an unsigned subtraction would turn into a huge time.
    const struct {
        uint32_t now, start, duration;
        const char* text;
    } cases[] = {
        {1000, 1000, 125900, "02:05"},         // two minutes and 5.9 seconds: the fraction goes
        {5000, 1000, 4000, "00:00"},           // just run out
        {9000, 1000, 4000, "00:00"},           // long over
        {0, 0, 100u * 60u * 1000u, "100:00"},  // minutes past 99 print in full
        {0, 0, 999, "00:00"},                  // under a second
        {20, 0xFFFFFFF0u, 61000, "01:00"},     // the clock wrapped since the start
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTimeLeftAt(c.now, c.start, c.duration), c.text) << c.now << " " << c.start;
}

TEST(Trim, BlanksTabsAndLineEndsGoFromBothEnds)
{
    // Only the ends are trimmed: the blank between the two words stays.
    EXPECT_EQ(TrimWhitespaceW(u" \t\r\n宠物 猫\r\n"), u"宠物 猫");
    // Nothing but blanks is the case where the scans from both ends meet, and it must end as an
    // empty string.
    EXPECT_EQ(TrimWhitespaceW(u" \t \r\n"), u"");
    EXPECT_EQ(TrimWhitespaceW(u""), u"");
    EXPECT_EQ(TrimWhitespaceW(u"a"), u"a");
}

TEST(RowTemplates, TextBetweenTheFirstMarkersAndMissingPairsKeepTheirTemplate)
{
    std::string shop = "old shop";
    std::string cart = "old cart";
    // The second shop row is ignored, and the cart template keeps its old text because the page
    // has no buyitem markers. A caller can therefore preset defaults before the call.
    ReadRowTemplates("<shopitem><td>$name</td></shopitem><shopitem>second</shopitem>", shop, cart);
    EXPECT_EQ(shop, "<td>$name</td>");
    EXPECT_EQ(cart, "old cart");
    // The two templates are read independently: the unclosed shopitem leaves shop as the previous
    // call set it, while the complete buyitem pair still replaces cart.
    ReadRowTemplates("<buyitem>row</buyitem> <shopitem>unclosed", shop, cart);
    EXPECT_EQ(shop, "<td>$name</td>");
    EXPECT_EQ(cart, "row");
    // The closing marker counts only after the opening one; an empty row is a template too.
    ReadRowTemplates("</buyitem><buyitem></buyitem>", shop, cart);
    EXPECT_EQ(cart, "");
}

TEST(Placeholders, EveryOccurrenceIsReplacedAndFoundIsTold)
{
    bool found = false;
    // Matching is plain text without word boundaries, so "$a" also hits the start of "$ab" and
    // leaves the "b" behind. A placeholder that begins another one's name must be replaced after
    // the longer one.
    EXPECT_EQ(ReplaceAllOf("$a-$a-$ab", "$a", "宠物", &found), "宠物-宠物-宠物b");
    EXPECT_TRUE(found);
    // The flag still holds true from the call before, so this shows that it is written on a miss
    // too.
    EXPECT_EQ(ReplaceAllOf("nothing", "$a", "x", &found), "nothing");
    EXPECT_FALSE(found);
    // An empty placeholder would match at every position; the text comes back unchanged and counts
    // as not found.
    EXPECT_EQ(ReplaceAllOf("text", "", "x", &found), "text");
    EXPECT_FALSE(found);
    // Replacing again finds nothing: the placeholder is gone.
    const std::string once = ReplaceAllOf("Lv $level", "$level", "7", nullptr);
    // The call above passes a null flag pointer, so callers that don't need the answer can leave
    // it out.
    EXPECT_EQ(ReplaceAllOf(once, "$level", "8", &found), "Lv 7");
    EXPECT_FALSE(found);
}

TEST(ParseIntOr, LeadingNumberOrTheDefault)
{
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit, so "3.9" gives 3. The default 99 is for text with no digits at all, such as a lone
    // "-". A number too large for int is clamped to the nearest limit and does not fall back to
    // 99.
    const struct {
        const char* text;
        int result;
    } cases[] = {{"42", 42},
                 {"  -7x", -7},
                 {"+5", 5},
                 {"abc", 99},
                 {"", 99},
                 {"-", 99},
                 {"3.9", 3},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseIntOr(c.text, 99), c.result) << c.text;
    EXPECT_EQ(ParseIntOr(nullptr, 99), 99);
}

TEST(TravelOptions, OptionLinesWithAPositiveIdBecomeEntries)
{
    // The line ends are mixed on purpose: "\r\n", "\n" and a lone "\r" all separate lines. An
    // empty value, 0, -3 and "x" give no positive id and are dropped. The last line has single
    // quotes and an extra attribute, and still counts.
    const std::string text =
        "<option value=\"\">请选择</option>\r\n"
        "<option value=\"1\">北京</option>\n"
        "\n"
        "<option value=\"0\">零</option>\r"
        "<option value=\"-3\">负</option>\n"
        "<option value=\"x\">字</option>\n"
        "<option value=\"2\">上海</option><option value=\"3\">广东</option>\n"  // only the first counts
        "<option value='4' selected>四川</option>\n";
    // Vectors compare in order, so the entries must also keep the order of the page.
    const std::vector<OptionEntry> want = {{1, "北京"}, {2, "上海"}, {4, "四川"}};
    EXPECT_EQ(ParseOptionLines(text), want);
}

// The widget carries id "state" too and comes before the select, so a search for the id alone
// would start at the wrong element. The lists stand inside an HTML comment, which means they are
// read from the raw text and not from a parsed page. Option 9 lies after the closing select and
// must not become a province.
const char kTravel[] =
    "<widget type=\"select-dropdown\" id=\"state\"></widget>\n"
    "<!--\n"
    "<select id=\"state\" class=\"x\">\n"
    "<option value=\"\">请选择</option>\n"
    "<option value=\"1\">北京</option>\n"
    "<option value=\"2\">上海</option>\n"
    "<option value=\"3\">西藏</option>\n"
    "</select>\n"
    "<option value=\"9\">not a province</option>\n"
    "<div id=\"StateMap\">\n"
    "<div id=\"1\">\n<option value=\"101\">东城区</option>\n<option value=\"102\">西城区</option>\n</div>\n"
    "<div id=\"2\">\n<option value=\"201\">黄浦区</option>\n</div>\n"
    "<div id=\"12\">\n<option value=\"1201\">twelve</option>\n</div>\n"
    "</div>\n-->\n";

TEST(TravelOptions, ProvincesAndTheCitiesOfEach)
{
    const std::string page = kTravel;
    const std::vector<OptionEntry> provinces = {{1, "北京"}, {2, "上海"}, {3, "西藏"}};
    EXPECT_EQ(ProvinceOptions(page), provinces);
    // The offset found here is handed to CityOptions, which looks for the province's block from
    // there on; that is why a miss ends the test at the next line.
    const size_t map = FindStateMap(page);
    ASSERT_NE(map, std::string::npos);
    const struct {
        int province;
        std::vector<OptionEntry> cities;
    } cases[] = {
        {1, {{101, "东城区"}, {102, "西城区"}}},
        {2, {{201, "黄浦区"}}},
        {3, {}},                   // no block of its own
        {12, {{1201, "twelve"}}},  // " id=\"1\"" is not a prefix match of 12's block
    };
    for (const auto& c : cases)
        EXPECT_EQ(CityOptions(page, map, c.province), c.cities) << c.province;
}

TEST(TravelOptions, APlaceOfIdsReadsAsTheNamesOfTheLists)
{
    const std::string page = kTravel;
    // A place is "province-city". An unknown city or one without a block still yields the
    // province's name, so "3-301" reads as the third province alone. Text that isn't exactly two
    // such numbers, like "1-101x" or "-1-101", is returned untouched, as is a name already written
    // out.
    const struct {
        const char* place;
        const char* shown;
    } cases[] = {
        {"1-102", "北京 西城区"}, {"2-201", "上海 黄浦区"},
        {"1-0", "北京"},          {"2-999", "上海"},   // no such city: the province alone
        {"3-301", "西藏"},        {"9-901", "9-901"},  // an unknown province stays as it was
        {"上海", "上海"},         {"", ""},
        {"1-101x", "1-101x"},     {"-1-101", "-1-101"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceName(page, c.place), c.shown) << c.place;
}

TEST(TravelOptions, PagesWithoutTheirMarkers)
{
    std::string noMap = kTravel;
    // "StateMap" occurs once in the page, so this removes the only marker of the city blocks. The
    // province list does not depend on it and still has three entries.
    noMap.replace(noMap.find("StateMap"), 8, "Elsewhere");
    EXPECT_EQ(ProvinceOptions(noMap).size(), 3u);
    EXPECT_EQ(FindStateMap(noMap), std::string::npos);
    // The npos result goes straight into CityOptions, which has to accept it and return an empty
    // list.
    EXPECT_TRUE(CityOptions(noMap, FindStateMap(noMap), 1).empty());

    EXPECT_TRUE(ProvinceOptions("<select id=\"state\"><option value=\"1\">x</option>").empty());  // never closed
    EXPECT_TRUE(ProvinceOptions("").empty());
    // A block that never ends gives no cities.
    EXPECT_TRUE(CityOptions("id=\"StateMap\" <div id=\"1\"><option value=\"5\">x</option>", 0, 1).empty());
}

TEST(PetStatusTexts, SpeciesNames)
{
    // Indexes 0 to 5 have names. Whatever lies outside, on either side, gets the same "does not
    // exist" text, so no caller needs a range check first.
    const struct {
        int species;
        const char* name;
    } cases[] = {{0, "Tiboo"}, {1, "Tibee"},  {2, "vu"},     {3, "嘟贝"},   {4, "卡哥"},
                 {5, "牛妞"},  {6, "不存在"}, {7, "不存在"}, {-1, "不存在"}};
    for (const auto& c : cases)
        EXPECT_STREQ(PetTypeName(c.species), c.name) << c.species;
}

TEST(PetStatusTexts, StatusLineAndExperiencePercent)
{
    // An empty status and the good-mood text both show as the growing text, while the hungry text
    // is shown as it is.
    EXPECT_EQ(PetStatusLine(""), "成长中");
    EXPECT_EQ(PetStatusLine("心情不错"), "成长中");
    EXPECT_EQ(PetStatusLine("饿了"), "饿了");

    // The first argument is the experience still needed, not the amount gained: (100 - 30) of 100
    // is 70 percent.
    EXPECT_EQ(ExpPercent(30, 100), 70);
    EXPECT_EQ(ExpPercent(1, 3), 66);  // integer division
    // A span of zero gives 0 and must not reach the division.
    EXPECT_EQ(ExpPercent(0, 0), 0);
    // 2000000000 * 100 does not fit in 32 bits, so the product needs a wider type.
    EXPECT_EQ(ExpPercent(0, 2000000000), 100);  // no overflow on large spans
}

TEST(PetStatusTexts, MoodOfTheSmallestThresholdNotBelowThePower)
{
    // Only the lines of [emotion] count, so 1 and 90 from the neighbouring sections stay out. The
    // comment line is skipped, and the second line for 30 does not replace the first, which leaves
    // the keys 10, 30 and 60.
    const std::string ui =
        "[star]\n1=x\n"
        "[emotion]\n"
        "; comment\n"
        "30=还不错\n"
        "10=不开心\n"
        "30=repeated\n"
        "60=很开心\n"
        "[other]\n90=not a mood\n";
    const std::map<int, std::string> table = ReadMoodTable(ui);
    EXPECT_EQ(table.size(), 3u);
    // A threshold is the upper end of its mood: 10 still belongs to the key 10, while 11 moves on
    // to 30. Below the smallest key the first mood applies; 61 lies above the largest key and has
    // no mood.
    const struct {
        int power;
        const char* mood;
    } cases[] = {{-5, "不开心"}, {10, "不开心"}, {11, "还不错"}, {30, "还不错"}, {60, "很开心"}, {61, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MoodForPower(table, c.power), c.mood) << c.power;
    EXPECT_TRUE(ReadMoodTable("no sections").empty());
    // An empty table gives an empty mood, so a missing or unreadable section needs no special
    // handling by the caller.
    EXPECT_EQ(MoodForPower({}, 0), "");
}

}  // namespace
