// The drop-down helpers and the province/city picker on a small travel page in the engine's own
// window: the lists the page text holds fill the "state" and "city" drop-downs, and a province
// change refills the cities.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TextConv.h"
#include "outside/htmlayout/AnsiText.h"
#include "outside/htmlayout/htmlayout.h"
#include "testing/gtest.h"
#include "ui/FormHelpers.h"

namespace {

using htmlayout::dom::element;

// The lists sit inside an HTML comment, so the engine builds no elements from them and the picker
// has to read them out of the page text. Province 3 has no block under "StateMap", which gives the
// tests a province without cities.
const char kLists[] =
    "<!--\n"
    "<select id=\"state\">\n"
    "<option value=\"\">请选择</option>\n"
    "<option value=\"1\">北京</option>\n"
    "<option value=\"2\">上海</option>\n"
    "<option value=\"3\">西藏</option>\n"
    "</select>\n"
    "<div id=\"StateMap\">\n"
    "<div id=\"1\">\n<option value=\"101\">东城区</option>\n<option value=\"102\">西城区</option>\n</div>\n"
    "<div id=\"2\">\n<option value=\"201\">黄浦区</option>\n</div>\n"
    "</div>\n-->\n";

// An empty argument gives a page with both drop-downs and no lists. "city" starts with the option
// 7 "old", so a test can tell a refilled list from an untouched one. The inner widgets spell their
// type "Select" and "select", and the tests expect both to be filled.
std::string TravelPage(const std::string& lists = kLists)
{
    return "<html><body>"
           "<widget type=\"select-dropdown\" id=\"state\"><widget type=\"Select\"></widget></widget>"
           "<widget type=\"select-dropdown\" id=\"city\"><widget type=\"select\"><option value=7>old</option>"
           "</widget></widget><div id=plain></div>\n" +
           lists + "</body></html>";
}

class Picker : public ::testing::Test {
protected:
    // A failed ASSERT in here leaves only this method, not the calling test. The loaded page is
    // kept in the text member, from which the tests build their picker, so window and picker work
    // on the same bytes.
    void Load(const std::string& utf8Page)
    {
        page = CreateWindowExA(0, HTMLayoutClassNameA(), "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(page, nullptr);
        text = std::string(utf8Page);
        ASSERT_TRUE(
            HTMLayoutLoadHtml(page, reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size())));
    }
    void TearDown() override
    {
        // TearDown also runs after a failed Load, when there may be no window to destroy.
        if (page)
            DestroyWindow(page);
    }
    element Root() { return element::root_element(page); }
    element ById(const wchar_t* id) { return Root().find_by_attribute("id", id); }
    // The (value, text) of every option of a drop-down, in order.
    std::vector<std::pair<std::string, std::string>> Options(const wchar_t* id)
    {
        std::vector<std::pair<std::string, std::string>> out;
        for (const element& option : ById(id).find_all("option")) {
            const wchar_t* value = option.get_attribute("value");
            out.emplace_back(value ? htmlayout::U16ToAnsi(htmlayout::U16(reinterpret_cast<const WCHAR*>(value)))
                                   : std::string("<none>"),
                             htmlayout::U16ToAnsi(option.text()));
        }
        return out;
    }
    // Index 0 is the empty option that filling puts first, so in "state" index n is province n. An
    // index past the end throws from at() and fails the test.
    element OptionOf(const wchar_t* id, size_t index) { return ById(id).find_all("option").at(index); }

    HWND page = nullptr;
    std::string text;
};

using OptionList = std::vector<std::pair<std::string, std::string>>;

TEST_F(Picker, AttachFillsTheProvincesAndTheFirstProvincesCities)
{
    Load(TravelPage());
    ProvinceCityPicker picker(text);
    ASSERT_TRUE(picker.Attach(Root()));
    // The prompt of the page's list is not taken over: its place goes to an option with no value
    // and no text.
    EXPECT_EQ(Options(L"state"),
              (OptionList{
                  {"<none>", ""}, {"1", std::string("北京")}, {"2", std::string("上海")}, {"3", std::string("西藏")}}));
    EXPECT_EQ(Options(L"city"),
              (OptionList{{"<none>", ""}, {"101", std::string("东城区")}, {"102", std::string("西城区")}}));
    // Attaching also selects: province 1 is the first with a number, and 101 is the first city of
    // its block.
    EXPECT_EQ(picker.GetSelection(), std::make_pair(1, 101));
}

TEST_F(Picker, ProvinceChangesRefillTheCities)
{
    Load(TravelPage());
    ProvinceCityPicker picker(text);
    ASSERT_TRUE(picker.Attach(Root()));
    element state = ById(L"state");

    // Index 2 is the option with value 2, whose block holds the single city 201; that city becomes
    // the selection as well.
    EXPECT_TRUE(picker.OnSelectionChanged(OptionOf(L"state", 2), state, SELECT_SELECTION_CHANGED, 0));
    EXPECT_EQ(Options(L"city"), (OptionList{{"<none>", ""}, {"201", std::string("黄浦区")}}));
    EXPECT_EQ(picker.GetSelection().second, 201);

    // A province without a city block leaves one empty option.
    EXPECT_TRUE(picker.OnSelectionChanged(OptionOf(L"state", 3), state, SELECT_SELECTION_CHANGED, 0));
    EXPECT_EQ(Options(L"city"), (OptionList{{"<none>", ""}}));
    EXPECT_EQ(picker.GetSelection().second, 0);

    // The empty first option is no integer: the cities stay, the event is still taken.
    picker.OnSelectionChanged(OptionOf(L"state", 1), state, SELECT_SELECTION_CHANGED, 0);
    // Province 1 was chosen just before, so "city" holds three options here. Had the empty option
    // cleared the list, only one would be left.
    EXPECT_TRUE(picker.OnSelectionChanged(OptionOf(L"state", 0), state, SELECT_SELECTION_CHANGED, 0));
    EXPECT_EQ(Options(L"city"),
              (OptionList{{"<none>", ""}, {"101", std::string("东城区")}, {"102", std::string("西城区")}}));

    // Other events and other targets are not the picker's.
    EXPECT_FALSE(picker.OnSelectionChanged(OptionOf(L"state", 2), state, BUTTON_CLICK, 0));
    // The option and the event code are right here and only the drop-down differs. Taking the
    // event would have left two options, those of province 2, instead of three.
    EXPECT_FALSE(picker.OnSelectionChanged(OptionOf(L"state", 2), ById(L"city"), SELECT_SELECTION_CHANGED, 0));
    EXPECT_EQ(Options(L"city").size(), 3u);
}

TEST_F(Picker, WithoutTheStateMapOnlyTheProvincesFill)
{
    std::string lists = kLists;
    // 8 is the length of "StateMap". The search is case-sensitive, so the "state" list further up
    // stays intact.
    lists.replace(lists.find("StateMap"), 8, "Elsewhere");
    Load(TravelPage(lists));
    ProvinceCityPicker picker(text);
    // A false result does not mean that nothing changed: the provinces are filled before the
    // missing city map ends the attempt.
    EXPECT_FALSE(picker.Attach(Root()));
    EXPECT_EQ(Options(L"state").size(), 4u);
    EXPECT_EQ(Options(L"city"), (OptionList{{"7", "old"}}));  // never touched
    // The vector starts with an entry to show that LoadCities empties it even when it finds no
    // cities.
    std::vector<OptionEntry> cities{{1, "x"}};
    EXPECT_EQ(picker.LoadCities(1, cities), 0);
    EXPECT_TRUE(cities.empty());
}

TEST_F(Picker, PagesWithoutListsOrDropDowns)
{
    Load(TravelPage(""));
    ProvinceCityPicker noLists(text);
    EXPECT_FALSE(noLists.Attach(Root()));
    EXPECT_EQ(noLists.GetSelection(), std::make_pair(0, 0));

    // Page text with lists, but the window's page has no drop-downs.
    ProvinceCityPicker elsewhere(TravelPage());
    // The drop-downs are looked for below the element handed in, and "plain" has no children,
    // although the page around it has both.
    EXPECT_FALSE(elsewhere.Attach(ById(L"plain")));
    EXPECT_EQ(elsewhere.GetSelection(), std::make_pair(0, 0));
    EXPECT_FALSE(elsewhere.Attach(nullptr));
}

TEST_F(Picker, DropDownHelpersOnlyTakeDropDowns)
{
    Load(TravelPage());
    EXPECT_FALSE(ResetDropdownList(ById(L"plain")).is_valid());
    EXPECT_FALSE(FillDropdown(ById(L"plain"), {{1, "x"}}));
    EXPECT_FALSE(ResetDropdownList(nullptr).is_valid());

    // Filling replaces the old option 7 and puts the empty option in front; a negative value is
    // written with its sign.
    ASSERT_TRUE(FillDropdown(ById(L"city"), {{5, std::string("成都")}, {-2, "minus"}}));
    EXPECT_EQ(Options(L"city"), (OptionList{{"<none>", ""}, {"5", std::string("成都")}, {"-2", "minus"}}));
    ASSERT_TRUE(ResetDropdownList(ById(L"city")).is_valid());
    EXPECT_EQ(Options(L"city"), (OptionList{{"<none>", ""}}));
}

// The value attribute becomes an integer, a fraction or a boolean in any case of letters when the
// whole of it reads as one, and otherwise stays a string: "12a" is not cut down to 12. An empty
// attribute counts as present and gives an empty string; only a missing one falls back to the
// option's text.
TEST(OptionValues, TheKitsConversion)
{
    const struct {
        const char* attribute;  // null: no value attribute
        const char* text;
        json::value want;
    } cases[] = {
        {"12", "x", json::value(12)},
        {"-4", "x", json::value(-4)},
        {"1.5", "x", json::value(1.5)},
        {"TRUE", "x", json::value(true)},
        {"", "x", json::value(std::u16string())},
        {"12a", "x", json::value(std::u16string(u"12a"))},
        {nullptr, "text", json::value(std::u16string(u"text"))},
    };
    for (const auto& c : cases) {
        // The option is created on its own, outside any page, so this test needs no window.
        element option =
            element::create("option", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(c.text).c_str()));
        if (c.attribute)
            option.set_attribute("value", reinterpret_cast<const wchar_t*>(htmlayout::AnsiToU16(c.attribute).c_str()));
        EXPECT_TRUE(OptionValue(option) == c.want) << (c.attribute ? c.attribute : "(none)");
    }
    EXPECT_TRUE(OptionValue(nullptr).is_undefined());
}

}  // namespace
