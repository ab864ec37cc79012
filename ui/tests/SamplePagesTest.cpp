// The message-box and menu pages of the packed sample data: their skins name pictures that are in
// "ui.zip", the page is GBK, and the elements the message box fills and listens to and the menu
// items with their commands are there.
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data/CTextRes.h"
#include "foundation/data/ResourceMgr.h"
#include "foundation/data/tests/DataMgrFixture.h"
#include "outside/htmlayout/core/Node.h"
#include "outside/htmlayout/core/Page.h"
#include "outside/htmlayout/core/Utf.h"
#include "testing/gtest.h"
#include "ui/PetStatusTexts.h"
#include "ui/SkinPart.h"
#include "ui/TravelOptions.h"
#ifdef _WIN32
#include "ui/SkinButton.h"
#endif

namespace {

// Supplies nothing: every load request is refused and behaviours are ignored. The page is only
// parsed into a tree, which is all that the lookups by id need.
class NoHost : public hl::PageHost {
public:
    bool LoadData(const std::string&, hl::DataType, std::string&) override { return false; }
    void AttachBehavior(hl::Node*, const std::string&) override {}
    void DocumentComplete() override {}
};

const hl::Node* FindId(const hl::Page& page, const std::string& id)
{
    // Attributes are stored as UTF-16, so the id is converted once before the walk and then
    // compared directly.
    const std::u16string want = hl::Utf8ToUtf16(id);
    const hl::Node* found = nullptr;
    hl::ForEachElementBelow(page.root(), [&](hl::Node* n) {
        const std::u16string* value = n->GetAttribute("id");
        if (value && *value == want)
            found = n;
        // Answering true ends the walk at the first match. The result points into the page's tree
        // and can be used only as long as the page exists.
        return found != nullptr;
    });
    return found;
}

bool InArchive(const std::string& entry)
{
    int size = 0;
    // The read hands over an array from the heap, and the array form of unique_ptr frees it with
    // delete[]. The archive can be read only after the fixture has copied the file and been
    // started. An entry with no bytes counts as missing, so an empty picture fails as well.
    std::unique_ptr<unsigned char[]> bytes(ReadArchiveEntry("ui.zip", entry.c_str(), &size));
    return bytes != nullptr && size > 0;
}

TEST(SamplePages, MessageBoxPagesHoldTheirSkinAndElements)
{
    DataMgrFixture f;
    // The copy has to come before Start, and without the archive nothing below could mean
    // anything, so a failure ends the test here.
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip")) << "ui.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();

    struct Case {
        const char* page;
        std::vector<std::string> buttons;
    };
    for (const Case& c : {Case{"DlgOK.htm", {"OK"}}, Case{"DlgYesNo.htm", {"OK", "Cancel"}}}) {
        SCOPED_TRACE(c.page);
        // Declared outside the block because the resource lives only within it; the text is copied
        // out before Release.
        std::string text;
        ASSERT_NO_THROW({
            CTextRes res("ui.zip", c.page);
            text = res.GetText();
            res.Release();
        });
        // The character set is detected from the raw bytes, so this also shows that reading the
        // entry did not convert the text.
        EXPECT_EQ(hl::DetectPageCharset(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  hl::PageCharset::Gbk);
        // Written as bytes, the search does not depend on the encoding of this source file.
        EXPECT_NE(text.find("\xC8\xB7\xB6\xA8"), std::string::npos) << "the GBK bytes of the button text";

        PageSkin skin;
        skin.Parse(text, UrlTable());
        EXPECT_TRUE(skin.background.IsUsable());
        EXPECT_TRUE(InArchive(skin.background.image)) << skin.background.image;
        EXPECT_TRUE(skin.closeButton.IsUsable());
        EXPECT_TRUE(InArchive(skin.closeButton.image)) << skin.closeButton.image;

        NoHost host;
        hl::Page page(&host);
        page.Load(text);
        EXPECT_NE(FindId(page, "title"), nullptr);
        EXPECT_NE(FindId(page, "msg"), nullptr);
        for (const std::string& id : c.buttons) {
            const hl::Node* button = FindId(page, id);
            // Stops here on a missing button, because the next line reads through the pointer.
            ASSERT_NE(button, nullptr) << id;
            const std::u16string* name = button->GetAttribute("name");
            ASSERT_NE(name, nullptr) << id;
            EXPECT_EQ(hl::Utf16ToUtf8(*name), id);  // clicks arrive by id and by name
        }
        // Checks both directions: the page with two buttons must have "Cancel", and the page with
        // one must not.
        EXPECT_EQ(FindId(page, "Cancel") != nullptr, c.buttons.size() == 2);
    }
}

// The pages with a turning pet place the scene's picture (256 × 256 in the sample settings, the pet
// standing in its middle with its paws near the foot) by the avatar part's client x and y: x from
// the part's left, y above its bottom. Each puts the pet in the middle of its part and the
// picture's foot near the part's bottom, so the whole pet shows.
TEST(SamplePages, PetPreviewPartsShowTheWholePet)
{
    DataMgrFixture f;
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip")) << "ui.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();
    const int kScene = 256;
    for (const char* name :
         {"mirror.htm", "PetInfo.htm", "SelectPet.htm", "selectBackground.htm", "RegPet1.htm", "RegPet2.htm"}) {
        SCOPED_TRACE(name);
        std::string text;
        ASSERT_NO_THROW({
            CTextRes res("ui.zip", name);
            text = res.GetText();
            res.Release();
        });
        PageSkin skin;
        skin.Parse(text, UrlTable());
        // The sums below use the part's position and size, which mean nothing unless the skin
        // named all of them.
        ASSERT_TRUE(skin.avatar.IsComplete());
        // Half the scene is 128, so a part 200 wide needs x = -28 to put the pet's middle at 100.
        // The tolerance of 1 absorbs the rounding when an odd width is halved.
        const int middle = skin.avatar.x + kScene / 2;
        EXPECT_NEAR(middle, skin.avatar.width / 2, 1) << "the pet's middle in the part";
        // y counts upward from the part's bottom, so it is subtracted to get a distance from the
        // top. The two checks together keep y between 0 and 30: with height 300 and y = 10 the
        // foot is at 290, inside the allowed 270 to 300.
        const int foot = skin.avatar.height - skin.avatar.y;
        EXPECT_LE(foot, skin.avatar.height) << "the picture's foot inside the part";
        EXPECT_GE(foot, skin.avatar.height - 30) << "the picture's foot near the part's bottom";
    }
}

TEST(SamplePages, MenuPagesHoldTheirSkinAndItems)
{
    DataMgrFixture f;
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip")) << "ui.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();

    // One expected menu entry: the element's id, the attribute that carries its command and that
    // attribute's value.
    struct Item {
        std::string id, attribute, value;  // an empty attribute: the menu runs the item itself
    };
    struct Case {
        const char* page;
        std::vector<Item> items;
    };
    // These three entries appear in several menus and are defined once, so that the menus are held
    // to the same id and command for them.
    const Item exitItem{"exit", "", ""};
    const Item hidePet{"hidepet", "command", "hideme"};
    const Item about{"about", "command", "about"};
    // The id and the command are separate names: "chat" runs "openchatwindow". The status and
    // centre entries use "dialogcommand" instead of "command", and the check below tells the two
    // apart.
    const Case cases[] = {
        {"petmenu.htm",
         {{"viewstatus", "dialogcommand", "viewstatus"},
          {"petcentre", "dialogcommand", "petcentre"},
          {"playwithme", "command", "playwithme"},
          {"shot", "command", "shot"},
          {"shotani", "command", "shotani"},
          {"buddylist", "command", "buddylist"},
          hidePet,
          exitItem}},
        {"petmenu2.htm",
         {{"chat", "command", "openchatwindow"},
          {"pk", "command", "openpkwindow"},
          {"shot2", "command", "shot2"},
          {"shotani2", "command", "shotani2"},
          {"dropinleft", "command", "dropinleft"},
          hidePet,
          exitItem}},
        {"traymenu.htm",
         {{"buddylist", "command", "buddylist"},
          {"viewstatus", "dialogcommand", "viewstatus"},
          {"petcentre", "dialogcommand", "petcentre"},
          {"myphotos", "", ""},
          {"mydiary", "", ""},
          hidePet,
          {"homepage", "", ""},
          {"bbs", "", ""},
          about,
          exitItem}},
        {"aboutmenu.htm", {{"homepage", "", ""}, {"bbs", "", ""}, about, exitItem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::string text;
        ASSERT_NO_THROW({
            CTextRes res("ui.zip", c.page);
            text = res.GetText();
            res.Release();
        });
        EXPECT_EQ(hl::DetectPageCharset(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  hl::PageCharset::Gbk);
        PageSkin skin;
        skin.Parse(text, UrlTable());
        EXPECT_TRUE(skin.background.IsUsable());
        EXPECT_TRUE(InArchive(skin.background.image)) << skin.background.image;
        // Every item is clickable through the "command" behaviour of its class.
        EXPECT_NE(text.find(".item { behavior: command;"), std::string::npos);

        NoHost host;
        hl::Page page(&host);
        page.Load(text);
        // Only the listed items are looked up; an additional item in a page would not fail the
        // test.
        for (const Item& item : c.items) {
            const hl::Node* node = FindId(page, item.id);
            ASSERT_NE(node, nullptr) << item.id;
            const std::u16string* cls = node->GetAttribute("class");
            ASSERT_NE(cls, nullptr) << item.id;
            // The whole attribute is compared, so an item with a second class next to "item" would
            // fail.
            EXPECT_EQ(hl::Utf16ToUtf8(*cls), "item");
            // An item may carry only the attribute it is listed with. For "viewstatus" that is
            // "dialogcommand", and the other three must be absent. An empty attribute name equals
            // none of the four, so for "exit" all of them must be absent.
            for (const char* attribute : {"command", "dialogcommand", "protocolcommand", "shellcommand"}) {
                const std::u16string* value = node->GetAttribute(attribute);
                if (item.attribute == attribute) {
                    ASSERT_NE(value, nullptr) << item.id << " " << attribute;
                    EXPECT_EQ(hl::Utf16ToUtf8(*value), item.value);
                } else {
                    EXPECT_EQ(value, nullptr) << item.id << " " << attribute;
                }
            }
        }
    }
}

TEST(SamplePages, PetStatusAndTravelPagesHoldWhatTheirReadersLookFor)
{
    DataMgrFixture f;
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip")) << "ui.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "config.zip"));
    f.Start();
    // Uses EXPECT_NO_THROW because the ASSERT form returns without a value, which a lambda
    // returning a string can't do. If reading fails, the text stays empty and the checks that
    // follow fail too.
    const auto read = [](const char* archive, const char* entry) {
        std::string text;
        EXPECT_NO_THROW({
            CTextRes res(archive, entry);
            text = res.GetText();
            res.Release();
        }) << entry;
        return text;
    };

    const std::string status = read("ui.zip", "petstatu.htm");
    PageSkin skin;
    skin.Parse(status, UrlTable());
    EXPECT_TRUE(skin.background.IsUsable());
    EXPECT_TRUE(InArchive(skin.background.image)) << skin.background.image;
    // One host serves both pages of this test and is declared before them, so it outlives them.
    NoHost host;
    hl::Page page(&host);
    page.Load(status);
    // These are the elements the status panel fills by id; a renamed one would leave its value off
    // the panel.
    for (const char* id :
         {"petnick", "chenghao", "leveltype", "petstat", "tili", "qingjie", "wenbao", "jiankang", "exp", "apDiv1",
          "texttili", "textwenbao", "textqingjie", "textjiankang", "addtion0", "addtion1", "qingxu"})
        EXPECT_NE(FindId(page, id), nullptr) << id;
    // Searched in the raw text, where the names must match letter for letter, "$petype" included.
    for (const char* placeholder : {"$nickname", "$chenghao", "$level", "$petype", "$petstatus", "$lefttime", "$jinyan",
                                    "$addtionstat", "$addtiontime"})
        EXPECT_NE(status.find(placeholder), std::string::npos) << placeholder;

    // Every province of the travel page has its cities; the page has both drop-downs.
    const std::string travel = read("ui.zip", "travel.htm");
    const std::vector<OptionEntry> provinces = ProvinceOptions(travel);
    // Without a minimum count, an empty list would let the loop below pass without checking
    // anything.
    EXPECT_GE(provinces.size(), 3u);
    for (const OptionEntry& province : provinces)
        EXPECT_FALSE(CityOptions(travel, FindStateMap(travel), province.id).empty()) << province.id;
    hl::Page travelPage(&host);
    travelPage.Load(travel);
    // Here the ids are looked up in the parsed tree, while the lists above were read from the raw
    // text.
    EXPECT_NE(FindId(travelPage, "state"), nullptr);
    EXPECT_NE(FindId(travelPage, "city"), nullptr);

    // The panel's moods.
    const std::map<int, std::string> moods = ReadMoodTable(read("config.zip", "ui.txt"));
    EXPECT_GE(moods.size(), 3u);
    // A power of 0 takes the smallest threshold that is not below it, so the table needs one at 0
    // or higher with a text that isn't empty.
    EXPECT_FALSE(MoodForPower(moods, 0).empty());
}

#ifdef _WIN32
TEST(SamplePages, SkinPicturesDecodeWithTransparentCorners)
{
    DataMgrFixture f;
    ASSERT_TRUE(f.CopySample(FELBIX_SAMPLE_DATA_DIR, "ui.zip")) << "ui.zip is not in " << FELBIX_SAMPLE_DATA_DIR;
    f.Start();
    struct Case {
        const char* image;
        int width, height;
    };
    // Each picture is listed with the exact width and height in pixels that it must decode to.
    for (const Case& c :
         {Case{"skin/dlg_bg.png", 260, 150}, Case{"skin/win_bg.png", 320, 400}, Case{"skin/close.png", 16, 16},
          Case{"skin/title.png", 120, 26}, Case{"skin/menu_bg.png", 128, 256}, Case{"skin/menu_mid_bg.png", 128, 188},
          Case{"skin/menu_visit_bg.png", 128, 160}, Case{"skin/menu_short_bg.png", 128, 126}}) {
        SCOPED_TRACE(c.image);
        // The bitmap belongs to the caller from here on and is freed at the end of each round.
        HBITMAP bitmap = LoadSkinBitmap(c.image);
        ASSERT_NE(bitmap, nullptr);
        // GetObject fills the full structure only for a DIB section. For another kind of bitmap
        // the header would keep these zeros and the size checks would fail.
        DIBSECTION dib = {};
        GetObject(bitmap, sizeof(dib), &dib);
        EXPECT_EQ(dib.dsBmih.biWidth, c.width);
        // A positive height also means that the rows are stored from the bottom up, which the
        // index of the top left pixel relies on.
        EXPECT_EQ(dib.dsBmih.biHeight, c.height);
        // Points into the bitmap's own memory, so it must not be used after DeleteObject. Each
        // pixel is 32 bits with the alpha in the top byte.
        const auto* px = static_cast<const uint32_t*>(dib.dsBm.bmBits);
        // For the 16 by 16 picture the middle is 8 * 16 + 8 = 136, and the top left pixel, the
        // first of the last stored row, is 15 * 16 = 240.
        const size_t middle = size_t(c.height / 2) * size_t(c.width) + size_t(c.width / 2);
        const size_t topLeft = size_t(c.height - 1) * size_t(c.width);  // rows bottom-up
        EXPECT_EQ(px[topLeft] >> 24, 0u);                               // a rounded corner: nothing there
        // Full alpha in the middle shows that the picture was really decoded: a bitmap left all
        // zero would pass the corner check alone.
        EXPECT_EQ(px[middle] >> 24, 255u);
        DeleteObject(bitmap);
    }
}
#endif

}  // namespace
