/*
 * Turns two kinds of attribute text into values: "name: value; ..." into a list of known
 * declarations, and "NAME | NAME" into one mask of style bits. Both parsers cut the text with
 * string views, trim each piece and look its name up in a keyword table. The tables are
 * function-local statics and are filled differently: ParseInlineStyle fills the property table
 * itself when it finds it empty, while ParseControlStyle only reads, so BuildControlStyleTable has
 * to run before it. After ClearControlStyleTable no style name is found until the table is built
 * again.
 */
#include "vantro/parse/HtmlStyleParsers.h"

#include "vantro/text/HtmlText.h"

namespace {

// FontWeight has the value 0, so the id alone cannot tell a hit from a miss; a caller has to go by
// the result of Lookup.
const HtmlKeyword kCssProperties[] = {
    HTML_KEYWORD("font-weight", CssProperty::FontWeight),
    HTML_KEYWORD("font-size", CssProperty::FontSize),
    HTML_KEYWORD("font-family", CssProperty::FontFamily),
    HTML_KEYWORD("color", CssProperty::Color),
    HTML_KEYWORD("background-color", CssProperty::BackgroundColor),
    HTML_KEYWORD("background-image", CssProperty::BackgroundImage),
};

// The values the system gives these constants; the edit, button and progress-bar styles share
// the low bits, so ES_CENTER and BS_DEFPUSHBUTTON are the same bit.
const HtmlKeyword kControlStyles[] = {
    HTML_KEYWORD("DS_MODALFRAME", 0x00000080),
    HTML_KEYWORD("DS_ABSALIGN", 0x00000001),
    HTML_KEYWORD("DS_SYSMODAL", 0x00000002),
    HTML_KEYWORD("DS_LOCALEDIT", 0x00000020),
    HTML_KEYWORD("DS_SETFONT", 0x00000040),
    HTML_KEYWORD("DS_NOIDLEMSG", 0x00000100),
    HTML_KEYWORD("DS_SETFOREGROUND", 0x00000200),
    HTML_KEYWORD("DS_3DLOOK", 0x00000004),
    HTML_KEYWORD("DS_FIXEDSYS", 0x00000008),
    HTML_KEYWORD("DS_NOFAILCREATE", 0x00000010),
    HTML_KEYWORD("DS_CONTROL", 0x00000400),
    HTML_KEYWORD("DS_CENTER", 0x00000800),
    HTML_KEYWORD("DS_CENTERMOUSE", 0x00001000),
    HTML_KEYWORD("DS_CONTEXTHELP", 0x00002000),
    HTML_KEYWORD("WS_OVERLAPPED", 0x00000000),
    HTML_KEYWORD("WS_POPUP", 0x80000000),
    HTML_KEYWORD("WS_CHILD", 0x40000000),
    HTML_KEYWORD("WS_MINIMIZE", 0x20000000),
    HTML_KEYWORD("WS_VISIBLE", 0x10000000),
    HTML_KEYWORD("WS_DISABLED", 0x08000000),
    HTML_KEYWORD("WS_CLIPSIBLINGS", 0x04000000),
    HTML_KEYWORD("WS_CLIPCHILDREN", 0x02000000),
    HTML_KEYWORD("WS_MAXIMIZE", 0x01000000),
    HTML_KEYWORD("WS_CAPTION", 0x00C00000),
    HTML_KEYWORD("WS_BORDER", 0x00800000),
    HTML_KEYWORD("WS_DLGFRAME", 0x00400000),
    HTML_KEYWORD("WS_VSCROLL", 0x00200000),
    HTML_KEYWORD("WS_HSCROLL", 0x00100000),
    HTML_KEYWORD("WS_SYSMENU", 0x00080000),
    HTML_KEYWORD("WS_THICKFRAME", 0x00040000),
    HTML_KEYWORD("WS_GROUP", 0x00020000),
    HTML_KEYWORD("WS_TABSTOP", 0x00010000),
    HTML_KEYWORD("WS_MINIMIZEBOX", 0x00020000),
    HTML_KEYWORD("WS_MAXIMIZEBOX", 0x00010000),
    HTML_KEYWORD("WS_TILED", 0x00000000),
    HTML_KEYWORD("WS_ICONIC", 0x20000000),
    HTML_KEYWORD("WS_SIZEBOX", 0x00040000),
    HTML_KEYWORD("WS_TILEDWINDOW", 0x00CF0000),
    HTML_KEYWORD("WS_OVERLAPPEDWINDOW", 0x00CF0000),
    HTML_KEYWORD("WS_POPUPWINDOW", 0x80880000),
    HTML_KEYWORD("WS_CHILDWINDOW", 0x40000000),
    HTML_KEYWORD("WS_EX_DLGMODALFRAME", 0x00000001),
    HTML_KEYWORD("WS_EX_NOPARENTNOTIFY", 0x00000004),
    HTML_KEYWORD("WS_EX_TOPMOST", 0x00000008),
    HTML_KEYWORD("WS_EX_ACCEPTFILES", 0x00000010),
    HTML_KEYWORD("WS_EX_TRANSPARENT", 0x00000020),
    HTML_KEYWORD("WS_EX_MDICHILD", 0x00000040),
    HTML_KEYWORD("WS_EX_TOOLWINDOW", 0x00000080),
    HTML_KEYWORD("WS_EX_WINDOWEDGE", 0x00000100),
    HTML_KEYWORD("WS_EX_CLIENTEDGE", 0x00000200),
    HTML_KEYWORD("WS_EX_CONTEXTHELP", 0x00000400),
    HTML_KEYWORD("WS_EX_RIGHT", 0x00001000),
    HTML_KEYWORD("WS_EX_LEFT", 0x00000000),
    HTML_KEYWORD("WS_EX_RTLREADING", 0x00002000),
    HTML_KEYWORD("WS_EX_LTRREADING", 0x00000000),
    HTML_KEYWORD("WS_EX_LEFTSCROLLBAR", 0x00004000),
    HTML_KEYWORD("WS_EX_RIGHTSCROLLBAR", 0x00000000),
    HTML_KEYWORD("WS_EX_CONTROLPARENT", 0x00010000),
    HTML_KEYWORD("WS_EX_STATICEDGE", 0x00020000),
    HTML_KEYWORD("WS_EX_APPWINDOW", 0x00040000),
    HTML_KEYWORD("WS_EX_OVERLAPPEDWINDOW", 0x00000300),
    HTML_KEYWORD("WS_EX_PALETTEWINDOW", 0x00000188),
    HTML_KEYWORD("ES_LEFT", 0x00000000),
    HTML_KEYWORD("ES_CENTER", 0x00000001),
    HTML_KEYWORD("ES_RIGHT", 0x00000002),
    HTML_KEYWORD("ES_MULTILINE", 0x00000004),
    HTML_KEYWORD("ES_UPPERCASE", 0x00000008),
    HTML_KEYWORD("ES_LOWERCASE", 0x00000010),
    HTML_KEYWORD("ES_PASSWORD", 0x00000020),
    HTML_KEYWORD("ES_AUTOVSCROLL", 0x00000040),
    HTML_KEYWORD("ES_AUTOHSCROLL", 0x00000080),
    HTML_KEYWORD("ES_NOHIDESEL", 0x00000100),
    HTML_KEYWORD("ES_OEMCONVERT", 0x00000400),
    HTML_KEYWORD("ES_READONLY", 0x00000800),
    HTML_KEYWORD("ES_WANTRETURN", 0x00001000),
    HTML_KEYWORD("ES_NUMBER", 0x00002000),
    HTML_KEYWORD("BS_PUSHBUTTON", 0x00000000),
    HTML_KEYWORD("BS_DEFPUSHBUTTON", 0x00000001),
    HTML_KEYWORD("BS_CHECKBOX", 0x00000002),
    HTML_KEYWORD("BS_AUTOCHECKBOX", 0x00000003),
    HTML_KEYWORD("BS_RADIOBUTTON", 0x00000004),
    HTML_KEYWORD("BS_3STATE", 0x00000005),
    HTML_KEYWORD("BS_AUTO3STATE", 0x00000006),
    HTML_KEYWORD("BS_GROUPBOX", 0x00000007),
    HTML_KEYWORD("BS_USERBUTTON", 0x00000008),
    HTML_KEYWORD("BS_AUTORADIOBUTTON", 0x00000009),
    HTML_KEYWORD("BS_OWNERDRAW", 0x0000000B),
    HTML_KEYWORD("BS_LEFTTEXT", 0x00000020),
    HTML_KEYWORD("BS_TEXT", 0x00000000),
    HTML_KEYWORD("BS_ICON", 0x00000040),
    HTML_KEYWORD("BS_BITMAP", 0x00000080),
    HTML_KEYWORD("BS_LEFT", 0x00000100),
    HTML_KEYWORD("BS_RIGHT", 0x00000200),
    HTML_KEYWORD("BS_CENTER", 0x00000300),
    HTML_KEYWORD("BS_TOP", 0x00000400),
    HTML_KEYWORD("BS_BOTTOM", 0x00000800),
    HTML_KEYWORD("BS_VCENTER", 0x00000C00),
    HTML_KEYWORD("BS_PUSHLIKE", 0x00001000),
    HTML_KEYWORD("BS_MULTILINE", 0x00002000),
    HTML_KEYWORD("BS_NOTIFY", 0x00004000),
    HTML_KEYWORD("BS_FLAT", 0x00008000),
    HTML_KEYWORD("BS_RIGHTBUTTON", 0x00000020),
    HTML_KEYWORD("PBS_SMOOTH", 0x00000001),
    HTML_KEYWORD("PBS_VERTICAL", 0x00000004),
};

// Narrows the view from both ends and copies nothing, so the result points into the caller's bytes
// and lives no longer than they do. A text of blanks alone comes back empty.
std::string_view Trimmed(std::string_view text)
{
    // The cast keeps bytes above 0x7F from turning negative where char is signed.
    while (!text.empty() && HtmlIsBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && HtmlIsBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

HtmlKeywordTable& CssPropertyTable()
{
    // Constructed at the first call, so a caller that runs during static initialization finds the
    // table ready, though without rows.
    static HtmlKeywordTable table(397);
    return table;
}

HtmlKeywordTable& ControlStyleTable()
{
    static HtmlKeywordTable table(997);
    return table;
}

std::vector<HtmlStyleDeclaration> ParseInlineStyle(std::string_view value)
{
    HtmlKeywordTable& properties = CssPropertyTable();
    // Testing for emptiness instead of keeping a flag means that a cleared table is filled again
    // at the next call.
    if (properties.IsEmpty()) {
        for (const HtmlKeyword& record : kCssProperties)
            properties.Insert(record);
    }
    std::vector<HtmlStyleDeclaration> declarations;
    while (!value.empty()) {
        // Without a ';' the position is npos: substr then takes all that is left, and value
        // becomes empty, which ends the loop. Quotes and brackets are not looked at, so a ';'
        // inside them ends the declaration too.
        const size_t semicolon = value.find(';');
        const std::string_view declaration = value.substr(0, semicolon);
        value = semicolon == std::string_view::npos ? std::string_view() : value.substr(semicolon + 1);
        // The first ':' separates name from value and later ones stay in the value:
        // "background-image: res:logo" gives the text "res:logo".
        const size_t colon = declaration.find(':');
        if (colon == std::string_view::npos)
            continue;
        uint32_t property = 0;
        if (!properties.Lookup(Trimmed(declaration.substr(0, colon)), &property))
            continue;
        const std::string_view text = Trimmed(declaration.substr(colon + 1));
        // An empty value is kept, and a repeated property makes a new entry each time, so the
        // caller decides which one wins. "color: red; font-size : 12" yields {3, "red"} and then
        // {1, "12"}.
        declarations.push_back(HtmlStyleDeclaration{static_cast<int>(property),
                                                    HtmlString(text.data(), static_cast<uint32_t>(text.size()))});
    }
    return declarations;
}

uint32_t ParseControlStyle(std::string_view value)
{
    const HtmlKeywordTable& styles = ControlStyleTable();
    uint32_t bits = 0;
    value = Trimmed(value);
    while (!value.empty()) {
        const size_t bar = value.find('|');
        // Blanks around a bar do not matter, and the empty piece in "A || B" is skipped below.
        // "WS_CHILD | WS_VISIBLE" gives 0x40000000 | 0x10000000 = 0x50000000.
        const std::string_view name = Trimmed(value.substr(0, bar));
        value = bar == std::string_view::npos ? std::string_view() : value.substr(bar + 1);
        // Numbers such as 0x40000000 are not accepted.
        if (name.empty() || name.front() == '0')
            continue;
        // The bits are combined with OR and not added, so names that overlap do no harm:
        // "WS_CAPTION | WS_BORDER" stays 0x00C00000. A name with the value 0, such as ES_LEFT, is
        // found but changes nothing.
        uint32_t style = 0;
        if (styles.Lookup(name, &style))
            bits |= style;
    }
    return bits;
}

void BuildControlStyleTable()
{
    // Rows are told apart by name, not by value: WS_GROUP and WS_MINIMIZEBOX both stand for
    // 0x00020000 and each needs its own row.
    for (const HtmlKeyword& record : kControlStyles)
        ControlStyleTable().Insert(record);
}

void ClearControlStyleTable()
{
    // The table object itself stays, so it can be built again afterwards.
    ControlStyleTable().Clear();
}
