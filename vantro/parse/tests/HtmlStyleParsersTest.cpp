/*
 * Checks the two parsers for style attributes: control styles, which are constant names joined by
 * bars, and inline CSS declarations. ParseControlStyle depends on a shared name table that the
 * fixture builds before and clears after each test. On Windows every name is also compared with
 * the constant from the system headers. ParseInlineStyle returns the declarations it knows, in
 * source order, and its test needs no fixture.
 */
#include <string>

#include "testing/gtest.h"
#include "vantro/parse/HtmlStyleParsers.h"

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#endif

namespace {

// Clearing in TearDown leaves the shared table empty for whatever runs next, so a test that needs
// names must use this fixture.
class ControlStyles : public ::testing::Test {
protected:
    void SetUp() override { BuildControlStyleTable(); }
    void TearDown() override { ClearControlStyleTable(); }
};

TEST_F(ControlStyles, NamesJoinedByBarsGiveTheOrOfTheirBits)
{
    // The first case is 0x40000000 | 0x10000000 | 0 = 0x50000000. Parts are trimmed and matched in
    // any case, and an empty or unknown part adds nothing while the rest still counts. Numbers are
    // not read, so "0x1" is just an unknown name. Without a bar, "WS_CHILD WS_VISIBLE" is one
    // unknown name and gives 0. Window, extended and control styles go into the same result:
    // ES_CENTER and BS_DEFPUSHBUTTON are both 1, so their OR is 1 as well.
    const std::pair<const char*, uint32_t> cases[] = {
        {"WS_CHILD | WS_VISIBLE|BS_PUSHBUTTON", 0x50000000},
        {"ws_child|0x1", 0x40000000},
        {"", 0},
        {"   ", 0},
        {"  WS_TABSTOP  ", 0x10000},
        {"WS_OVERLAPPEDWINDOW", 0xCF0000},
        {"WS_POPUPWINDOW|WS_EX_TOPMOST", 0x80880008},
        {"ES_CENTER|BS_DEFPUSHBUTTON", 0x1},
        {"BS_OWNERDRAW|PBS_VERTICAL|ES_NUMBER", 0x200F},
        {"WS_CHILD||WS_BOGUS|", 0x40000000},
        {"WS_CHILD WS_VISIBLE", 0},
        {"0|WS_VISIBLE", 0x10000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ParseControlStyle(c.first)) << c.first;
}

TEST_F(ControlStyles, HoldsEveryNameOnceAndNothingWhenCleared)
{
    // The same 104 names are listed in the Windows test below; a name added to the table needs a
    // row there and a new count here.
    EXPECT_EQ(104u, ControlStyleTable().Count());
    EXPECT_EQ(997u, ControlStyleTable().BucketCount());
    // A second build must overwrite the entries instead of adding them again.
    BuildControlStyleTable();
    EXPECT_EQ(104u, ControlStyleTable().Count());
    ClearControlStyleTable();
    // With no entries WS_CHILD is an unknown name, and unknown names give 0 without any error.
    EXPECT_EQ(0u, ParseControlStyle("WS_CHILD"));
}

#ifdef _WIN32
// Every name has the value the system headers give the constant of that name.
TEST_F(ControlStyles, ValuesAreTheSystemConstants)
{
    // Each name is parsed on its own, so the result is exactly the value stored for it. For
    // constants that are 0, such as WS_OVERLAPPED, ES_LEFT and BS_PUSHBUTTON, a missing name would
    // give the same result; there only the count of 104 shows that the name is present.
    const std::pair<const char*, uint32_t> constants[] = {
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_ABSALIGN", DS_ABSALIGN},
        {"DS_SYSMODAL", DS_SYSMODAL},
        {"DS_LOCALEDIT", DS_LOCALEDIT},
        {"DS_SETFONT", DS_SETFONT},
        {"DS_NOIDLEMSG", DS_NOIDLEMSG},
        {"DS_SETFOREGROUND", DS_SETFOREGROUND},
        {"DS_3DLOOK", DS_3DLOOK},
        {"DS_FIXEDSYS", DS_FIXEDSYS},
        {"DS_NOFAILCREATE", DS_NOFAILCREATE},
        {"DS_CONTROL", DS_CONTROL},
        {"DS_CENTER", DS_CENTER},
        {"DS_CENTERMOUSE", DS_CENTERMOUSE},
        {"DS_CONTEXTHELP", DS_CONTEXTHELP},
        {"WS_OVERLAPPED", WS_OVERLAPPED},
        {"WS_POPUP", WS_POPUP},
        {"WS_CHILD", WS_CHILD},
        {"WS_MINIMIZE", WS_MINIMIZE},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
        {"WS_MAXIMIZE", WS_MAXIMIZE},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME},
        {"WS_VSCROLL", WS_VSCROLL},
        {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_THICKFRAME", WS_THICKFRAME},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
        {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_TILED", WS_TILED},
        {"WS_ICONIC", WS_ICONIC},
        {"WS_SIZEBOX", WS_SIZEBOX},
        {"WS_TILEDWINDOW", WS_TILEDWINDOW},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
        {"WS_POPUPWINDOW", WS_POPUPWINDOW},
        {"WS_CHILDWINDOW", WS_CHILDWINDOW},
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
        {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST},
        {"WS_EX_ACCEPTFILES", WS_EX_ACCEPTFILES},
        {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
        {"WS_EX_MDICHILD", WS_EX_MDICHILD},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
        {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
        {"WS_EX_CONTEXTHELP", WS_EX_CONTEXTHELP},
        {"WS_EX_RIGHT", WS_EX_RIGHT},
        {"WS_EX_LEFT", WS_EX_LEFT},
        {"WS_EX_RTLREADING", WS_EX_RTLREADING},
        {"WS_EX_LTRREADING", WS_EX_LTRREADING},
        {"WS_EX_LEFTSCROLLBAR", WS_EX_LEFTSCROLLBAR},
        {"WS_EX_RIGHTSCROLLBAR", WS_EX_RIGHTSCROLLBAR},
        {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
        {"WS_EX_OVERLAPPEDWINDOW", WS_EX_OVERLAPPEDWINDOW},
        {"WS_EX_PALETTEWINDOW", WS_EX_PALETTEWINDOW},
        {"ES_LEFT", ES_LEFT},
        {"ES_CENTER", ES_CENTER},
        {"ES_RIGHT", ES_RIGHT},
        {"ES_MULTILINE", ES_MULTILINE},
        {"ES_UPPERCASE", ES_UPPERCASE},
        {"ES_LOWERCASE", ES_LOWERCASE},
        {"ES_PASSWORD", ES_PASSWORD},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_NOHIDESEL", ES_NOHIDESEL},
        {"ES_OEMCONVERT", ES_OEMCONVERT},
        {"ES_READONLY", ES_READONLY},
        {"ES_WANTRETURN", ES_WANTRETURN},
        {"ES_NUMBER", ES_NUMBER},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_RADIOBUTTON", BS_RADIOBUTTON},
        {"BS_3STATE", BS_3STATE},
        {"BS_AUTO3STATE", BS_AUTO3STATE},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_USERBUTTON", BS_USERBUTTON},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_OWNERDRAW", BS_OWNERDRAW},
        {"BS_LEFTTEXT", BS_LEFTTEXT},
        {"BS_TEXT", BS_TEXT},
        {"BS_ICON", BS_ICON},
        {"BS_BITMAP", BS_BITMAP},
        {"BS_LEFT", BS_LEFT},
        {"BS_RIGHT", BS_RIGHT},
        {"BS_CENTER", BS_CENTER},
        {"BS_TOP", BS_TOP},
        {"BS_BOTTOM", BS_BOTTOM},
        {"BS_VCENTER", BS_VCENTER},
        {"BS_PUSHLIKE", BS_PUSHLIKE},
        {"BS_MULTILINE", BS_MULTILINE},
        {"BS_NOTIFY", BS_NOTIFY},
        {"BS_FLAT", BS_FLAT},
        {"BS_RIGHTBUTTON", BS_RIGHTBUTTON},
        {"PBS_SMOOTH", PBS_SMOOTH},
        {"PBS_VERTICAL", PBS_VERTICAL},
    };
    for (const auto& c : constants)
        EXPECT_EQ(c.second, ParseControlStyle(c.first)) << c.first;
}
#endif

TEST(InlineStyle, KeepsKnownDeclarationsTrimmedInOrder)
{
    // The expected declarations as pairs of property id and value, in source order.
    struct Case {
        const char* text;
        std::vector<std::pair<int, std::string>> expected;
    };
    // The text is split at ';' and each piece at its first ':', so "color:a:b" has the value
    // "a:b". Both sides are trimmed, inner spaces stay, and the property name matches in any case.
    // A piece without a colon or with an unknown name, such as "colour", is dropped without
    // disturbing the others, but a known property with nothing after the colon is kept with an
    // empty value.
    const Case cases[] = {
        {"color: red ; font-size:5", {{CssProperty::Color, "red"}, {CssProperty::FontSize, "5"}}},
        {"COLOR:#00ff00", {{CssProperty::Color, "#00ff00"}}},
        {"font-weight:bold", {{CssProperty::FontWeight, "bold"}}},
        {"colour:red", {}},
        {"color red; ;", {}},
        {"", {}},
        {" font-family : 宋体, Arial ;background-color:  ",
         {{CssProperty::FontFamily, "宋体, Arial"}, {CssProperty::BackgroundColor, ""}}},
        {"background-image:url(x);color:a:b", {{CssProperty::BackgroundImage, "url(x)"}, {CssProperty::Color, "a:b"}}},
    };
    for (const Case& c : cases) {
        const std::vector<HtmlStyleDeclaration> parsed = ParseInlineStyle(c.text);
        // Copied into standard strings by text and length, so that the whole list, including its
        // order and size, is compared at once.
        std::vector<std::pair<int, std::string>> got;
        for (const HtmlStyleDeclaration& d : parsed)
            got.emplace_back(d.property, std::string(d.value.Text(), d.value.Length()));
        EXPECT_EQ(c.expected, got) << c.text;
    }
    // The CSS names have a table of their own; this test makes no build call for it and still
    // finds all six after parsing.
    EXPECT_EQ(6u, CssPropertyTable().Count());
}

}  // namespace
