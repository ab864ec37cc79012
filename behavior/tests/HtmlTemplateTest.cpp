/*
 * Feeds short templates to CHtmlTemplate and compares the page it gives back, the skin description
 * it finds and the rows it cuts out. A template goes in through SetTemplate or LoadTemplate, rows
 * of three kinds are added to it, and GetPage puts them where "$body" stood. Filled rows outlive a
 * change of template until ClearRows drops them, and several tests depend on that. Two
 * table-driven suites cover the cutting of rows and the reading of skin blocks, and the last test
 * loads templates from a zip archive through the resource manager.
 */
#include <ostream>
#include <string>
#include <vector>

#include "behavior/CHtmlTemplate.h"
#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/gtest.h"

namespace {

using HtmlTemplate::CHtmlTemplate;

// What the filler made of a template: the page with "$body" in place, and each row template as
// the rows one text "T" gives.
struct Cut {
    std::string page;
    std::string say;
    std::string choose;
    std::string input;
};

// One filler serves all four readings. The page is read first, while it has no rows, and ClearRows
// runs between the kinds; without it the choose page would still hold the say row, and the input
// page both.
Cut CutTemplate(const std::string& text)
{
    CHtmlTemplate filler;
    filler.SetTemplate(text);
    Cut cut;
    cut.page = filler.GetPage();
    filler.AddSayRow("T");
    cut.say = filler.GetPage();
    filler.ClearRows();
    filler.AddChooseRow("T");
    cut.choose = filler.GetPage();
    filler.ClearRows();
    filler.AddInputRow("T");
    cut.input = filler.GetPage();
    return cut;
}

struct RowCase {
    const char* what;
    std::string text;
    // The page with no rows, then with one say, choose and input row of "T".
    Cut expected;
};

// Failures name the case.
void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.what;
}

class RowCutting : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowCutting, TakesTheRowTemplatesOutOfThePage)
{
    const Cut cut = CutTemplate(GetParam().text);
    const Cut& expected = GetParam().expected;
    EXPECT_EQ(cut.page, expected.page) << GetParam().what;
    EXPECT_EQ(cut.say, expected.say) << GetParam().what;
    EXPECT_EQ(cut.choose, expected.choose) << GetParam().what;
    EXPECT_EQ(cut.input, expected.input) << GetParam().what;
}

// In the first case the say row and the input row leave the page and the plain row stays behind
// "$body". One say row "T" then gives "<tr>a T</tr>" in front of "<tr>plain</tr>". Where a
// template has no row of some kind, adding that kind leaves the page as it was, as the empty texts
// in the third case show.
INSTANTIATE_TEST_SUITE_P(
    Table, RowCutting,
    ::testing::Values(
        RowCase{"say and input around a plain row",
                "<table>$body<tr>a $say</tr><tr>plain</tr><tr>b $input</tr></table>",
                {"<table><tr>plain</tr></table>", "<table><tr>a T</tr><tr>plain</tr></table>",
                 "<table><tr>plain</tr></table>", "<table><tr>b T</tr><tr>plain</tr></table>"}},
        RowCase{"rows right next to each other",
                "[$body]<tr>$choose</tr><tr>$say</tr><tr>$input</tr>",
                {"[]", "[<tr>T</tr>]", "[<tr>T</tr>]", "[<tr>T</tr>]"}},
        RowCase{"a later row of a kind replaces the earlier",
                "$body<tr>1$say</tr><tr>2$say</tr>",
                {"", "<tr>2T</tr>", "", ""}},
        RowCase{"say wins over the other placeholders in one row",
                "$body<tr>$say $input</tr>",
                {"", "<tr>T $input</tr>", "", ""}},
        RowCase{"a row without its end stays", "$body<tr>$say", {"<tr>$say", "<tr>$say", "<tr>$say", "<tr>$say"}},
        RowCase{"rows in capitals are not rows",
                "$body<TR>$say</TR>",
                {"<TR>$say</TR>", "<TR>$say</TR>", "<TR>$say</TR>", "<TR>$say</TR>"}},
        RowCase{"a row start inside a row", "$body<tr><tr>$say</tr>", {"", "<tr><tr>T</tr>", "", ""}},
        RowCase{"several bodies", "$body|$body<tr>$say</tr>", {"|", "<tr>T</tr>|<tr>T</tr>", "|", "|"}}));

TEST(HtmlTemplateTest, PageAssembly)
{
    CHtmlTemplate filler;
    filler.SetTemplate("<table>$body</table><tr><td>$say</td></tr><tr><a>$choose</a></tr><tr><i>$input</i></tr>");
    // The result is the length of the filled row: "<tr><td>" is 8 characters, "hello" 5 and
    // "</td></tr>" 10, which makes 23.
    EXPECT_EQ(filler.AddSayRow("hello"), 23);
    // A text that holds the placeholder goes in once.
    filler.AddSayRow("say $say");
    filler.AddChooseRow("yes");
    filler.AddInputRow("name");
    EXPECT_EQ(filler.GetPage(),
              "<table><tr><td>hello</td></tr><tr><td>say $say</td></tr><tr><a>yes</a></tr><tr><i>name</i></tr>"
              "</table>");
    // Only the rows go. The template stays, so the page comes back with nothing in place of
    // "$body".
    filler.ClearRows();
    EXPECT_EQ(filler.GetPage(), "<table></table>");

    // A new template brings its own row templates; kinds it lacks give empty rows.
    filler.SetTemplate("<p>$body</p><tr>$say!</tr>");
    // The choose row of the first template must not survive into this one. The empty row has
    // length 0 and adds nothing, so the page below shows the say row alone.
    EXPECT_EQ(filler.AddChooseRow("x"), 0);
    filler.AddSayRow("hi");
    EXPECT_EQ(filler.GetPage(), "<p><tr>hi!</tr></p>");
}

TEST(HtmlTemplateTest, ReplaceAllDoesNotSearchWhatItInserted)
{
    // Matches are taken from left to right and the search goes on behind the inserted text. "aaaa"
    // holds two separate "aa" and becomes "aa"; searching the result again would shrink it to "a".
    // In the first case a repeated search would find "$x" inside "[$x]" without end.
    struct Case {
        std::string text, needle, replacement, result;
    } cases[] = {
        {"a$x b$x", "$x", "[$x]", "a[$x] b[$x]"},
        {"aaaa", "aa", "a", "aa"},
        {"none", "$x", "y", "none"},
        {"$x$x", "$x", "", ""},
    };
    for (Case& c : cases) {
        CHtmlTemplate::ReplaceAll(c.text, c.needle, c.replacement);
        EXPECT_EQ(c.text, c.result);
    }
}

struct SkinCase {
    const char* what;
    std::string text;
    bool found;
    // Compared only when found is true; the cases without a skin leave it at its default.
    SkinInfo skin;
};

// Failures name the case.
void PrintTo(const SkinCase& c, std::ostream* os)
{
    *os << c.what;
}

class SkinBlocks : public ::testing::TestWithParam<SkinCase> {};

TEST_P(SkinBlocks, DescribeTheBubblePicture)
{
    CHtmlTemplate filler;
    filler.SetTemplate(GetParam().text);
    SkinInfo out;
    // A marker that shows whether GetSkin wrote to its argument. When no skin is found, the name
    // must still be "before" and the rest must equal a fresh SkinInfo.
    out.name = "before";
    ASSERT_EQ(filler.GetSkin(out), GetParam().found) << GetParam().what;
    SkinInfo untouched;
    untouched.name = "before";
    const SkinInfo& expected = GetParam().found ? GetParam().skin : untouched;
    EXPECT_EQ(out.name, expected.name) << GetParam().what;
    EXPECT_EQ(out.path, expected.path) << GetParam().what;
    // Gathered in the order in which the block lists them, so one comparison covers all six
    // numbers and a swapped pair shows up in the failure message.
    const std::vector<int32_t> numbers{out.width, out.height, out.left, out.top, out.right, out.bottom};
    const std::vector<int32_t> wanted{expected.width, expected.height, expected.left,
                                      expected.top,   expected.right,  expected.bottom};
    EXPECT_EQ(numbers, wanted) << GetParam().what;
}

// The path comes second in the template text but last in SkinInfo, so the initializers end with
// it. With the end word present, exactly six numbers must stand between the path and that word:
// five or seven mean no skin at all. A word in the place of a number does not reject the block, it
// reads as 0, so "w h 3 4 5 6" gives width 0 and height 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SkinBlocks,
    ::testing::Values(SkinCase{"in a comment",
                               "<!-- skinBegin bubble bg.png 200 120 10 8 190 100 skinEnd --><p>$body</p>",
                               true,
                               {"bubble", 200, 120, 10, 8, 190, 100, "bg.png"}},
                      SkinCase{"blanks doubled, no end word",
                               "x skinBegin  s  i.png 1 2 3 4 5 -6 tail",
                               true,
                               {"s", 1, 2, 3, 4, 5, -6, "i.png"}},
                      SkinCase{"five numbers", "skinBegin s i.png 1 2 3 4 5 skinEnd", false, SkinInfo()},
                      SkinCase{"seven numbers", "skinBegin s i.png 1 2 3 4 5 6 7 skinEnd", false, SkinInfo()},
                      SkinCase{"no block", "<p>$body</p>", false, SkinInfo()},
                      SkinCase{"words that are not numbers",
                               "skinBegin s i.png w h 3 4 5 6 skinEnd",
                               true,
                               {"s", 0, 0, 3, 4, 5, 6, "i.png"}},
                      SkinCase{"text after the end word is not read",
                               "skinBegin s i.png 1 2 3 4 5 6 skinEnd more words",
                               true,
                               {"s", 1, 2, 3, 4, 5, 6, "i.png"}}));

// SetTemplate must forget the skin of the template before it; otherwise the second page would be
// drawn with the first one's bubble picture.
TEST(HtmlTemplateTest, LaterTemplateWithoutSkinHasNone)
{
    CHtmlTemplate filler;
    filler.SetTemplate("skinBegin s i.png 1 2 3 4 5 6 skinEnd");
    filler.SetTemplate("<p>$body</p>");
    SkinInfo out;
    EXPECT_FALSE(filler.GetSkin(out));
}

TEST(HtmlTemplateTest, TemplatesComeFromTheDataArchives)
{
    DataMgrFixture f;
    ASSERT_TRUE(ZipBuilder()
                    .Add("1.htm", "<b>$body</b><tr>$say</tr>")
                    .Add("2.htm", "<i>$body</i><tr>$say.</tr>")
                    .Save(f.Data("talktemplate.zip")));
    // Start comes after the archive is saved, so the file is in the data folder before the
    // resource manager is asked for it.
    ResourceMgr* resources = f.Start().GetResourceMgr();

    CHtmlTemplate filler(resources);
    filler.LoadTemplate("1.htm");
    filler.AddSayRow("a");
    EXPECT_EQ(filler.GetPage(), "<b><tr>a</tr></b>");
    // The same name again reads nothing: what was set since stays.
    filler.SetTemplate("<u>$body</u>");
    filler.LoadTemplate("1.htm");
    EXPECT_EQ(filler.GetPage(), "<u><tr>a</tr></u>");
    // A missing template leaves the one in use, and is asked for again next time.
    filler.LoadTemplate("missing.htm");
    EXPECT_EQ(filler.GetPage(), "<u><tr>a</tr></u>");
    filler.LoadTemplate("2.htm");
    // Drops row "a", which would otherwise still stand in front of "b". The dot after "b" proves
    // that the row template now comes from 2.htm.
    filler.ClearRows();
    filler.AddSayRow("b");
    EXPECT_EQ(filler.GetPage(), "<i><tr>b.</tr></i>");
    // Resources are given back.
    EXPECT_EQ(resources->GetResourceCount(), 0u);
}

}  // namespace
