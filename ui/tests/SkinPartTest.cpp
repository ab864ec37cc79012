// The skin blocks of a page: one block at a time, a whole page, the defaults, the page link with
// its named addresses, and the text search that cuts row templates out of pages.
#include <string>
#include <vector>

#include "data/ZipBuilder.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "testing/gtest.h"
#include "ui/SkinPart.h"

namespace {

// Stands in the tables for a number that was not set; its value is 65535, as the row with that
// width shows.
const int32_t U = SkinPart::kUnset;

// The fields after accepted are compared for refused blocks too, so a refused row states what is
// left in the part. A width of 0 leaves 0 0 0 200 in place, while three numbers instead of four
// leave the whole rectangle unset.
struct BlockCase {
    const char* name;
    const char* block;
    bool accepted;
    const char* image;
    int32_t x, y, width, height;
    const char* type;
};

// Acceptance hangs on the rectangle: four numbers, none equal to the unset mark, with width and
// height above zero. Position may be negative, and image and type may be empty or unknown. A value
// that cannot be used, such as an image without url(), is dropped without refusing the block,
// whereas wrong braces refuse it and leave all fields at their defaults.
const BlockCase kBlocks[] = {
    {"minimal", "#elem { image: url(bg.png); client: 0 0 300 200; type: background }", true, "bg.png", 0, 0, 300, 200,
     "background"},
    {"blanks inside url", "#elem{image:url(  close.png  );client:270 4 20 16;type:closebtn}", true, "close.png", 270, 4,
     20, 16, "closebtn"},
    {"tabs between numbers, keys padded", "#elem {\n\t image : url(t.png) ;\n client:\t5\t6 7\t8 ; type :  title }",
     true, "t.png", 5, 6, 7, 8, "title"},
    {"unknown key ignored, unknown type kept", "#elem { colour: red; client: 1 2 3 4; type: sparkle }", true, "", 1, 2,
     3, 4, "sparkle"},
    {"negative position", "#elem { client: -5 -6 10 10; type: title }", true, "", -5, -6, 10, 10, "title"},
    {"commas are not separators", "#elem { image: url(a.png); client: 0,0,300,200; type: background }", false, "a.png",
     U, U, U, U, "background"},
    {"three numbers", "#elem { client: 0 0 300; type: background }", false, "", U, U, U, U, "background"},
    {"five numbers", "#elem { client: 0 0 300 200 1; type: background }", false, "", U, U, U, U, "background"},
    {"zero width", "#elem { client: 0 0 0 200; type: background }", false, "", 0, 0, 0, 200, "background"},
    {"negative height", "#elem { client: 0 0 10 -1; type: background }", false, "", 0, 0, 10, -1, "background"},
    {"a number that is the unset mark", "#elem { client: 0 0 65535 20 }", false, "", 0, 0, U, 20, ""},
    {"words read as zero", "#elem { client: a b 10 10 }", true, "", 0, 0, 10, 10, ""},
    {"huge numbers held", "#elem { client: 99999999999 0 10 10 }", true, "", INT32_MAX, 0, 10, 10, ""},
    {"value with a colon skipped", "#elem { image: url(http://x/a.png); client: 0 0 5 5 }", true, "", 0, 0, 5, 5, ""},
    {"image without url", "#elem { image: bg.png; client: 0 0 5 5 }", true, "", 0, 0, 5, 5, ""},
    {"image of another function", "#elem { image: uri(bg.png); client: 0 0 5 5 }", true, "", 0, 0, 5, 5, ""},
    {"empty url", "#elem { image: url(); client: 0 0 5 5 }", true, "", 0, 0, 5, 5, ""},
    {"no opening brace", "#elem image: url(a.png); client: 0 0 5 5 }", false, "", U, U, U, U, ""},
    {"two bodies", "#elem { client: 0 0 5 5 } { type: title }", false, "", U, U, U, U, ""},
    {"nested brace", "#elem { client: 0 0 5 5; { type: title }", false, "", U, U, U, U, ""},
    {"empty body", "#elem {}", false, "", U, U, U, U, ""},
    {"empty text", "", false, "", U, U, U, U, ""},
    {"GBK image name", "#elem { image: url(\xC6\xA4\xB7\xF4.png); client: 0 0 5 5 }", true, "\xC6\xA4\xB7\xF4.png", 0,
     0, 5, 5, ""},
};

TEST(SkinBlockTest, ReadsEachBlockOrRefusesIt)
{
    for (const BlockCase& c : kBlocks) {
        SCOPED_TRACE(c.name);
        SkinPart part;
        // The part starts dirty so that a field ParseSkinBlock fails to reset shows up: for the
        // empty text the image must become empty and x must go from 1 to unset.
        part.image = "left over";
        part.type = "left over";
        part.x = 1;
        EXPECT_EQ(ParseSkinBlock(c.block, &part), c.accepted);
        EXPECT_EQ(part.image, c.image);
        EXPECT_EQ(part.x, c.x);
        EXPECT_EQ(part.y, c.y);
        EXPECT_EQ(part.width, c.width);
        EXPECT_EQ(part.height, c.height);
        EXPECT_EQ(part.type, c.type);
    }
}

// Builds a block that is accepted, 10 by 10 at y 0. The tests use x as a mark to tell which block
// ended up where. The image text goes into url() unchanged, so it can also carry an avatar offset
// or a three-part page link.
std::string Block(const std::string& type, int x, const std::string& image = "p.png")
{
    return "#elem { image: url(" + image + "); client: " + std::to_string(x) + " 0 10 10; type: " + type + " }\n";
}

TEST(PageSkinTest, StoresBlocksByTypeInPageOrder)
{
    // Nine blocks, the broken one included, which stays within the ten that Parse reads. The
    // broken block and the one of unknown type must not stop the blocks behind them from being
    // stored.
    const std::string page = "<html><style>\n" + Block("background", 1, "bg1.png") + Block("title", 2, "t1.png") +
                             Block("closebtn", 3) + "#elem { broken } " + Block("background", 4, "bg2.png") +
                             Block("other", 5) + Block("title", 6, "t2.png") + Block("avatar", 7, "12, 34") +
                             Block("page", 8, "go.png shop.htm #home!shop") + "</style><body>x</body></html>";
    PageSkin skin;
    skin.Parse(page, UrlTable{{"#home!", "http://127.0.0.1/"}});
    EXPECT_EQ(skin.background.image, "bg2.png");  // the later block of a type wins
    EXPECT_EQ(skin.background.x, 4);
    ASSERT_EQ(skin.titles.size(), 2u);
    EXPECT_EQ(skin.titles[0].image, "t1.png");
    EXPECT_EQ(skin.titles[1].image, "t2.png");
    EXPECT_EQ(skin.closeButton.x, 3);
    EXPECT_EQ(skin.avatar.x, 7);
    EXPECT_EQ(skin.avatarX, 12);
    EXPECT_EQ(skin.avatarY, 34);
    EXPECT_EQ(skin.page.image, "go.png");
    EXPECT_EQ(skin.linkPage, "shop.htm");
    EXPECT_EQ(skin.linkAddress, "http://127.0.0.1/shop");
    EXPECT_EQ(skin.Title(1), &skin.titles[1]);
    EXPECT_EQ(skin.Title(2), nullptr);  // an index outside the list has no title
}

TEST(PageSkinTest, ReadsOnlyTheFirstTenBlocks)
{
    std::string page;
    // The titles get x from 0 to 11, so with ten read the last one stored has x 9.
    for (int i = 0; i < 12; ++i)
        page += Block("title", i);
    PageSkin skin;
    skin.Parse(page, UrlTable());
    ASSERT_EQ(skin.titles.size(), 10u);
    EXPECT_EQ(skin.titles.back().x, 9);

    // A refused block counts as one of the ten.
    page = "#elem { bad }" + page;
    // The refused block takes one of the ten places, which leaves nine titles. The same skin is
    // parsed again, so the count also shows that the titles of the first run were cleared and not
    // added to.
    skin.Parse(page, UrlTable());
    EXPECT_EQ(skin.titles.size(), 9u);
}

TEST(PageSkinTest, StopsAtABlockWithoutItsClosingBrace)
{
    PageSkin skin;
    // The second block has a good rectangle and type but no closing brace anywhere after it, so
    // reading ends there and the first title is kept.
    skin.Parse(Block("title", 1) + "#elem { client: 0 0 5 5; type: title " + "#elem {", UrlTable());
    EXPECT_EQ(skin.titles.size(), 1u);
}

TEST(PageSkinTest, ParsingAgainResetsEverything)
{
    PageSkin skin;
    // Fills every slot first; "a b c" has three parts, so it sets linkPage to b and linkAddress to
    // c. The avatar is not checked after the second Parse because a page without one gets the
    // default rectangle, not an empty part.
    skin.Parse(Block("background", 1) + Block("closebtn", 2) + Block("title", 3) + Block("avatar", 4, "1 2") +
                   Block("page", 5, "a b c"),
               UrlTable());
    skin.Parse("<p>no skin</p>", UrlTable());
    EXPECT_FALSE(skin.background.IsComplete());
    EXPECT_FALSE(skin.closeButton.IsComplete());
    EXPECT_EQ(skin.closeButton.image, "");
    EXPECT_TRUE(skin.titles.empty());
    EXPECT_FALSE(skin.page.IsComplete());
    EXPECT_EQ(skin.linkPage, "");
    EXPECT_EQ(skin.linkAddress, "");
}

TEST(PageSkinTest, AvatarDefaults)
{
    struct Case {
        const char* name;
        std::string page;
        int32_t x, y, width, height, offsetX, offsetY;
    };
    // Rectangle and offset have separate defaults, but a bad rectangle takes the offset with it.
    // Three numbers in url() keep the block's 1 2 30 40 and fall back to offset 10, 10; a width of
    // 0 gives 15 3 220 220 and also drops the readable offset 12, 34.
    const Case cases[] = {
        {"no avatar block", "", 15, 3, 220, 220, 10, 10},
        {"offset from the image", "#elem { image: url(12, 34); client: 1 2 30 40; type: avatar }", 1, 2, 30, 40, 12,
         34},
        {"offset with blanks", "#elem { image: url( -5\t6 ); client: 1 2 30 40; type: avatar }", 1, 2, 30, 40, -5, 6},
        {"three numbers keep the default offset", "#elem { image: url(1,2,3); client: 1 2 30 40; type: avatar }", 1, 2,
         30, 40, 10, 10},
        {"incomplete avatar gets the default rectangle", "#elem { image: url(12, 34); client: 1 2 0 40; type: avatar }",
         15, 3, 220, 220, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageSkin skin;
        // 99 is in no expected row, so an offset that Parse left alone would be noticed.
        skin.avatarX = skin.avatarY = 99;
        skin.Parse(c.page, UrlTable());
        EXPECT_EQ(skin.avatar.x, c.x);
        EXPECT_EQ(skin.avatar.y, c.y);
        EXPECT_EQ(skin.avatar.width, c.width);
        EXPECT_EQ(skin.avatar.height, c.height);
        EXPECT_EQ(skin.avatarX, c.offsetX);
        EXPECT_EQ(skin.avatarY, c.offsetY);
    }
}

TEST(PageLinkTest, SplitsAndResolvesNamedAddresses)
{
    const UrlTable urls{{"#home!", "http://127.0.0.1/felbix/"}, {"#x!", "X"}};
    struct Case {
        const char* spec;
        const char *image, *page, *address;
    };
    // The text must split into exactly three parts at blanks, tabs or commas, and a comma followed
    // by a tab counts as one separator. A key runs from # to !, and one that is not in the table
    // stays in the address as written.
    const Case cases[] = {
        {"go.png shop.htm http://a/b", "go.png", "shop.htm", "http://a/b"},
        {"go.png,shop.htm,\t#home!", "go.png", "shop.htm", "http://127.0.0.1/felbix/"},
        {"go.png shop.htm #home!shop.asp?id=1", "go.png", "shop.htm", "http://127.0.0.1/felbix/shop.asp?id=1"},
        {"go.png shop.htm #x!#x!", "go.png", "shop.htm", "X#x!"},  // the first occurrence only
        {"go.png shop.htm #nokey!a", "go.png", "shop.htm", "#nokey!a"},
        {"go.png shop.htm home!a", "go.png", "shop.htm", "home!a"},
        {"go.png shop.htm #home", "go.png", "shop.htm", "#home"},
        {"go.png shop.htm", "go.png shop.htm", "keep", "keep"},  // two parts: nothing changes
        {"a b c d", "a b c d", "keep", "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // The spec is input and output at once: it is cut down to the picture when the split
        // succeeds. The "keep" marks show that two or four parts leave all three strings as they
        // were.
        std::string spec = c.spec, page = "keep", address = "keep";
        ParsePageLink(&spec, &page, &address, urls);
        EXPECT_EQ(spec, c.image);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(address, c.address);
    }
}

TEST(PageLinkTest, PageBlockWithTwoPartsLeavesTheLinkEmpty)
{
    PageSkin skin;
    // Parse clears the link and the two-part text then sets nothing, so the link stays empty while
    // the whole text remains as the image.
    skin.Parse("#elem { image: url(go.png shop.htm); client: 0 0 10 10; type: page }", UrlTable());
    EXPECT_EQ(skin.page.image, "go.png shop.htm");
    EXPECT_EQ(skin.linkPage, "");
    EXPECT_EQ(skin.linkAddress, "");
}

TEST(PageLinkTest, ReadsTheUrlSectionOfTheConfigArchive)
{
    DataMgrFixture fixture;
    ZipBuilder zip;
    // The key itself begins with #, so the line starting with ; is the comment here. Entries of
    // the neighbouring sections must stay out of the table, which is why one address is expected
    // although [scene] has a line too.
    zip.Add("config.txt", "[scene]\nfps=25\n[url]\n; the home page\n#home!=http://127.0.0.1/felbix/\n[weburl]\n",
            ZipBuilder::kDeflated, DataMgrServer::kDefaultArchivePassword);
    ASSERT_TRUE(zip.Save(fixture.Data("config.zip")));
    fixture.Start();

    const UrlTable urls = LoadUrlTable();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls.at("#home!"), "http://127.0.0.1/felbix/");

    PageSkin skin;
    // Without a table argument, Parse resolves #home! through the address in the config archive.
    skin.Parse("#elem { image: url(go.png, buy.htm, #home!buy); client: 0 0 10 10; type: page }");
    EXPECT_EQ(skin.page.image, "go.png");
    EXPECT_EQ(skin.linkAddress, "http://127.0.0.1/felbix/buy");
}

TEST(PageLinkTest, MissingConfigKeepsTheKeyText)
{
    DataMgrFixture fixture;
    fixture.Start();
    EXPECT_TRUE(LoadUrlTable().empty());
    std::string spec = "go.png buy.htm #home!buy", page, address;
    // An empty table is no error: the link is still split, and the address keeps its key
    // unresolved.
    ParsePageLink(&spec, &page, &address);
    EXPECT_EQ(address, "#home!buy");
}

TEST(TextSearchTest, FindsTagAndTextRanges)
{
    const std::string text = "head<!--row-->A<b>$name</b><!--/row-->tail<!--row-->B<!--/row-->";
    // A range is a start and a length. The outer range includes both tags: 10 + 13 + 11 = 34
    // characters from position 4; inner covers the 13 between them. The value 7, 7 is a mark to be
    // overwritten.
    TextRange inner(7, 7);
    EXPECT_EQ(FindTagRange(text, "<!--row-->", "<!--/row-->", &inner, 0), TextRange(4, 34));
    EXPECT_EQ(text.substr(inner.first, inner.second), "A<b>$name</b>");
    // Starting at 5 misses the first opening tag at 4, so the second row at 42 is found. The
    // closing tag at 27 must not be paired with it, because the end is looked for after the
    // opening tag.
    EXPECT_EQ(FindTagRange(text, "<!--row-->", "<!--/row-->", &inner, 5), TextRange(42, 22));
    EXPECT_EQ(text.substr(inner.first, inner.second), "B");

    // The mark is set again because the finds above changed inner. Not found is the range 0, 0,
    // also for a start of 1000, far past the end of the text.
    inner = TextRange(7, 7);
    EXPECT_EQ(FindTagRange(text, "<!--row-->", "<!--end-->", &inner, 0), TextRange(0, 0));
    EXPECT_EQ(FindTagRange(text, "<!--none-->", "<!--/row-->", &inner, 0), TextRange(0, 0));
    EXPECT_EQ(FindTagRange(text, "<!--row-->", "<!--/row-->", &inner, 1000), TextRange(0, 0));
    EXPECT_EQ(inner, TextRange(7, 7));  // untouched when nothing is found
    EXPECT_EQ(FindTagRange(text, "<!--row-->", "<!--/row-->", nullptr, 0), TextRange(4, 34));

    EXPECT_EQ(FindTextRange(text, "$name", 0), TextRange(18, 5));
    // The text begins at 18, so a search from 19 is already past it. An empty search text counts
    // as not found, not as a match at the start.
    EXPECT_EQ(FindTextRange(text, "$name", 19), TextRange(0, 0));
    EXPECT_EQ(FindTextRange(text, "", 0), TextRange(0, 0));
}

}  // namespace
