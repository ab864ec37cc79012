/*
 * Turns the text of colour and alignment attributes into numbers. Two keyword tables, shared by
 * the whole process, hold the colour names and the system colour names; they start empty, and
 * BuildColorTables has to run before ParseHtmlColor can recognise a name. ParseHtmlColor tries '#'
 * notation first, then the two tables, then plain numbers, and the first form that matches decides
 * the result. Alignments need no build step, since they are matched directly against a small
 * static array.
 */
#include "vantro/parse/HtmlColorTables.h"

#include "vantro/text/HtmlText.h"

namespace {

// The CSS colour keywords, as COLORREFs.
const HtmlKeyword kColorNames[] = {
    HTML_KEYWORD("aliceblue", 0x00FFF8F0),
    HTML_KEYWORD("antiquewhite", 0x00D7EBFA),
    HTML_KEYWORD("aqua", 0x00FFFF00),
    HTML_KEYWORD("aquamarine", 0x00D4FF7F),
    HTML_KEYWORD("azure", 0x00FFFFF0),
    HTML_KEYWORD("beige", 0x00DCF5F5),
    HTML_KEYWORD("bisque", 0x00C4E4FF),
    HTML_KEYWORD("black", 0x00000000),
    HTML_KEYWORD("blanchedalmond", 0x00CDEBFF),
    HTML_KEYWORD("blue", 0x00FF0000),
    HTML_KEYWORD("blueviolet", 0x00E22B8A),
    HTML_KEYWORD("brown", 0x002A2AA5),
    HTML_KEYWORD("burlywood", 0x0087B8DE),
    HTML_KEYWORD("cadetblue", 0x00A09E5F),
    HTML_KEYWORD("chartreuse", 0x0000FF7F),
    HTML_KEYWORD("chocolate", 0x001E69D2),
    HTML_KEYWORD("coral", 0x00507FFF),
    HTML_KEYWORD("cornflowerblue", 0x00ED9564),
    HTML_KEYWORD("cornsilk", 0x00DCF8FF),
    HTML_KEYWORD("crimson", 0x003C14DC),
    HTML_KEYWORD("cyan", 0x00FFFF00),
    HTML_KEYWORD("darkblue", 0x008B0000),
    HTML_KEYWORD("darkcyan", 0x008B8B00),
    HTML_KEYWORD("darkgoldenrod", 0x000B86B8),
    HTML_KEYWORD("darkgray", 0x00A9A9A9),
    HTML_KEYWORD("darkgreen", 0x00006400),
    HTML_KEYWORD("darkgrey", 0x00A9A9A9),
    HTML_KEYWORD("darkkhaki", 0x006BB7BD),
    HTML_KEYWORD("darkmagenta", 0x008B008B),
    HTML_KEYWORD("darkolivegreen", 0x002F6B55),
    HTML_KEYWORD("darkorange", 0x00008CFF),
    HTML_KEYWORD("darkorchid", 0x00CC3299),
    HTML_KEYWORD("darkred", 0x0000008B),
    HTML_KEYWORD("darksalmon", 0x007A96E9),
    HTML_KEYWORD("darkseagreen", 0x008FBC8F),
    HTML_KEYWORD("darkslateblue", 0x008B3D48),
    HTML_KEYWORD("darkslategray", 0x004F4F2F),
    HTML_KEYWORD("darkslategrey", 0x004F4F2F),
    HTML_KEYWORD("darkturquoise", 0x00D1CE00),
    HTML_KEYWORD("darkviolet", 0x00D30094),
    HTML_KEYWORD("deeppink", 0x009314FF),
    HTML_KEYWORD("deepskyblue", 0x00FFBF00),
    HTML_KEYWORD("dimgray", 0x00696969),
    HTML_KEYWORD("dimgrey", 0x00696969),
    HTML_KEYWORD("dodgerblue", 0x00FF901E),
    HTML_KEYWORD("firebrick", 0x002222B2),
    HTML_KEYWORD("floralwhite", 0x00F0FAFF),
    HTML_KEYWORD("forestgreen", 0x00228B22),
    HTML_KEYWORD("fuchsia", 0x00FF00FF),
    HTML_KEYWORD("gainsboro", 0x00DCDCDC),
    HTML_KEYWORD("ghostwhite", 0x00FFF8F8),
    HTML_KEYWORD("gold", 0x0000D7FF),
    HTML_KEYWORD("goldenrod", 0x0020A5DA),
    HTML_KEYWORD("gray", 0x00808080),
    HTML_KEYWORD("grey", 0x00808080),
    HTML_KEYWORD("green", 0x00008000),
    HTML_KEYWORD("greenyellow", 0x002FFFAD),
    HTML_KEYWORD("honeydew", 0x00F0FFF0),
    HTML_KEYWORD("hotpink", 0x00B469FF),
    HTML_KEYWORD("indianred", 0x005C5CCD),
    HTML_KEYWORD("indigo", 0x0082004B),
    HTML_KEYWORD("ivory", 0x00F0FFFF),
    HTML_KEYWORD("khaki", 0x008CE6F0),
    HTML_KEYWORD("lavender", 0x00FAE6E6),
    HTML_KEYWORD("lavenderblush", 0x00F5F0FF),
    HTML_KEYWORD("lawngreen", 0x0000FC7C),
    HTML_KEYWORD("lemonchiffon", 0x00CDFAFF),
    HTML_KEYWORD("lightblue", 0x00E6D8AD),
    HTML_KEYWORD("lightcoral", 0x008080F0),
    HTML_KEYWORD("lightcyan", 0x00FFFFE0),
    HTML_KEYWORD("lightgoldenrodyellow", 0x00D2FAFA),
    HTML_KEYWORD("lightgray", 0x00D3D3D3),
    HTML_KEYWORD("lightgreen", 0x0090EE90),
    HTML_KEYWORD("lightgrey", 0x00D3D3D3),
    HTML_KEYWORD("lightpink", 0x00C1B6FF),
    HTML_KEYWORD("lightsalmon", 0x007AA0FF),
    HTML_KEYWORD("lightseagreen", 0x00AAB220),
    HTML_KEYWORD("lightskyblue", 0x00FACE87),
    HTML_KEYWORD("lightslategray", 0x00998877),
    HTML_KEYWORD("lightslategrey", 0x00998877),
    HTML_KEYWORD("lightsteelblue", 0x00DEC4B0),
    HTML_KEYWORD("lightyellow", 0x00E0FFFF),
    HTML_KEYWORD("lime", 0x0000FF00),
    HTML_KEYWORD("limegreen", 0x0032CD32),
    HTML_KEYWORD("linen", 0x00E6F0FA),
    HTML_KEYWORD("magenta", 0x00FF00FF),
    HTML_KEYWORD("maroon", 0x00000080),
    HTML_KEYWORD("mediumaquamarine", 0x00AACD66),
    HTML_KEYWORD("mediumblue", 0x00CD0000),
    HTML_KEYWORD("mediumorchid", 0x00D355BA),
    HTML_KEYWORD("mediumpurple", 0x00DB7093),
    HTML_KEYWORD("mediumseagreen", 0x0071B33C),
    HTML_KEYWORD("mediumslateblue", 0x00EE687B),
    HTML_KEYWORD("mediumspringgreen", 0x009AFA00),
    HTML_KEYWORD("mediumturquoise", 0x00CCD148),
    HTML_KEYWORD("mediumvioletred", 0x008515C7),
    HTML_KEYWORD("midnightblue", 0x00701919),
    HTML_KEYWORD("mintcream", 0x00FAFFF5),
    HTML_KEYWORD("mistyrose", 0x00E1E4FF),
    HTML_KEYWORD("moccasin", 0x00B5E4FF),
    HTML_KEYWORD("navajowhite", 0x00ADDEFF),
    HTML_KEYWORD("navy", 0x00800000),
    HTML_KEYWORD("oldlace", 0x00E6F5FD),
    HTML_KEYWORD("olive", 0x00008080),
    HTML_KEYWORD("olivedrab", 0x00238E6B),
    HTML_KEYWORD("orange", 0x0000A5FF),
    HTML_KEYWORD("orangered", 0x000045FF),
    HTML_KEYWORD("orchid", 0x00D670DA),
    HTML_KEYWORD("palegoldenrod", 0x00AAE8EE),
    HTML_KEYWORD("palegreen", 0x0098FB98),
    HTML_KEYWORD("paleturquoise", 0x00EEEEAF),
    HTML_KEYWORD("palevioletred", 0x009370DB),
    HTML_KEYWORD("papayawhip", 0x00D5EFFF),
    HTML_KEYWORD("peachpuff", 0x00B9DAFF),
    HTML_KEYWORD("peru", 0x003F85CD),
    HTML_KEYWORD("pink", 0x00CBC0FF),
    HTML_KEYWORD("plum", 0x00DDA0DD),
    HTML_KEYWORD("powderblue", 0x00E6E0B0),
    HTML_KEYWORD("purple", 0x00800080),
    HTML_KEYWORD("red", 0x000000FF),
    HTML_KEYWORD("rosybrown", 0x008F8FBC),
    HTML_KEYWORD("royalblue", 0x00E16941),
    HTML_KEYWORD("saddlebrown", 0x0013458B),
    HTML_KEYWORD("salmon", 0x007280FA),
    HTML_KEYWORD("sandybrown", 0x0060A4F4),
    HTML_KEYWORD("seagreen", 0x00578B2E),
    HTML_KEYWORD("seashell", 0x00EEF5FF),
    HTML_KEYWORD("sienna", 0x002D52A0),
    HTML_KEYWORD("silver", 0x00C0C0C0),
    HTML_KEYWORD("skyblue", 0x00EBCE87),
    HTML_KEYWORD("slateblue", 0x00CD5A6A),
    HTML_KEYWORD("slategray", 0x00908070),
    HTML_KEYWORD("slategrey", 0x00908070),
    HTML_KEYWORD("snow", 0x00FAFAFF),
    HTML_KEYWORD("springgreen", 0x007FFF00),
    HTML_KEYWORD("steelblue", 0x00B48246),
    HTML_KEYWORD("tan", 0x008CB4D2),
    HTML_KEYWORD("teal", 0x00808000),
    HTML_KEYWORD("thistle", 0x00D8BFD8),
    HTML_KEYWORD("tomato", 0x004763FF),
    HTML_KEYWORD("turquoise", 0x00D0E040),
    HTML_KEYWORD("violet", 0x00EE82EE),
    HTML_KEYWORD("wheat", 0x00B3DEF5),
    HTML_KEYWORD("white", 0x00FFFFFF),
    HTML_KEYWORD("whitesmoke", 0x00F5F5F5),
    HTML_KEYWORD("yellow", 0x0000FFFF),
    HTML_KEYWORD("yellowgreen", 0x0032CD9A),
};

// The values are Win32 COLOR_* indexes, not colours, so the colour is asked for at parse time and
// follows the system's current scheme. Several names share an index: COLOR_BTNFACE and
// COLOR_3DFACE are both 15, COLOR_BACKGROUND and COLOR_DESKTOP both 1. The COLOR_ prefix is part
// of the name, so "window" alone does not match.
const HtmlKeyword kSysColorNames[] = {
    HTML_KEYWORD("COLOR_3DDKSHADOW", 21),
    HTML_KEYWORD("COLOR_3DSHADOW", 16),
    HTML_KEYWORD("COLOR_3DFACE", 15),
    HTML_KEYWORD("COLOR_3DHIGHLIGHT", 20),
    HTML_KEYWORD("COLOR_3DHILIGHT", 20),
    HTML_KEYWORD("COLOR_3DLIGHT", 22),
    HTML_KEYWORD("COLOR_BTNFACE", 15),
    HTML_KEYWORD("COLOR_BTNSHADOW", 16),
    HTML_KEYWORD("COLOR_BTNTEXT", 18),
    HTML_KEYWORD("COLOR_BTNHILIGHT", 20),
    HTML_KEYWORD("COLOR_BTNHIGHLIGHT", 20),
    HTML_KEYWORD("COLOR_BACKGROUND", 1),
    HTML_KEYWORD("COLOR_ACTIVECAPTION", 2),
    HTML_KEYWORD("COLOR_INACTIVECAPTION", 3),
    HTML_KEYWORD("COLOR_CAPTIONTEXT", 9),
    HTML_KEYWORD("COLOR_ACTIVEBORDER", 10),
    HTML_KEYWORD("COLOR_INACTIVEBORDER", 11),
    HTML_KEYWORD("COLOR_APPWORKSPACE", 12),
    HTML_KEYWORD("COLOR_HIGHLIGHT", 13),
    HTML_KEYWORD("COLOR_HIGHLIGHTTEXT", 14),
    HTML_KEYWORD("COLOR_GRAYTEXT", 17),
    HTML_KEYWORD("COLOR_INACTIVECAPTIONTEXT", 19),
    HTML_KEYWORD("COLOR_INFOTEXT", 23),
    HTML_KEYWORD("COLOR_INFOBK", 24),
    HTML_KEYWORD("COLOR_HOTLIGHT", 26),
    HTML_KEYWORD("COLOR_GRADIENTACTIVECAPTION", 27),
    HTML_KEYWORD("COLOR_GRADIENTINACTIVECAPTION", 28),
    HTML_KEYWORD("COLOR_MENU", 4),
    HTML_KEYWORD("COLOR_MENUBAR", 30),
    HTML_KEYWORD("COLOR_MENUTEXT", 7),
    HTML_KEYWORD("COLOR_MENUHILIGHT", 29),
    HTML_KEYWORD("COLOR_DESKTOP", 1),
    HTML_KEYWORD("COLOR_SCROLLBAR", 0),
    HTML_KEYWORD("COLOR_WINDOW", 5),
    HTML_KEYWORD("COLOR_WINDOWFRAME", 6),
    HTML_KEYWORD("COLOR_WINDOWTEXT", 8),
};

// Searched in this order, so an abbreviation selects the first keyword it begins.
const HtmlKeyword kAlignNames[] = {
    HTML_KEYWORD("left", HtmlAlign::Left),       HTML_KEYWORD("center", HtmlAlign::Center),
    HTML_KEYWORD("right", HtmlAlign::Right),     HTML_KEYWORD("top", HtmlAlign::Top),
    HTML_KEYWORD("middle", HtmlAlign::Middle),   HTML_KEYWORD("bottom", HtmlAlign::Bottom),
    HTML_KEYWORD("justify", HtmlAlign::Justify),
};

// Packs a COLORREF with red in the low byte: (255, 128, 0) gives 0x000080FF. Only the low eight
// bits of a component count, so 300 becomes 44 and cannot spill into its neighbour.
uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

// The value of a digit or letter in the given base, or -1. In base 16 'f' is 15 and 'g' is -1; in
// base 10 'a' is -1.
int DigitValue(char c, int base)
{
    // 36 is one above the largest digit ('z' is 35), so a character that is neither digit nor
    // letter fails the test against the base below.
    int digit = 36;
    if (c >= '0' && c <= '9')
        digit = c - '0';
    else if (c >= 'a' && c <= 'z')
        digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        digit = c - 'A' + 10;
    return digit < base ? digit : -1;
}

// The C library's strtoul with a 32-bit unsigned long, over the view only: leading blanks, a
// sign, "0x" in base 16; a magnitude above 32 bits gives 0xFFFFFFFF. `*i` moves past what was
// read (not at all when no digit was).
uint32_t StrToU32(std::string_view text, size_t* i, int base)
{
    size_t p = *i;
    while (p < text.size() && HtmlIsBlank(static_cast<unsigned char>(text[p])))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        negative = text[p++] == '-';
    // The prefix is skipped only when a hexadecimal digit follows it. For "0x" alone or "0xg" the
    // zero is read as the number and the position stops at the 'x'.
    if (base == 16 && p + 2 < text.size() && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X') &&
        DigitValue(text[p + 2], 16) >= 0)
        p += 2;
    const size_t digits = p;
    uint64_t value = 0;
    bool overflow = false;
    for (; p < text.size() && DigitValue(text[p], base) >= 0; ++p) {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(text[p], base));
        // Clamping on each step keeps the next multiplication well inside 64 bits, however many
        // digits follow. The loop still runs on, so the caller's position ends up past the whole
        // number.
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    // Blanks or a sign without a digit count as nothing read: the result is 0 and the caller's
    // position stays before them.
    if (p == digits)
        return 0;
    *i = p;
    // An overflow ignores the sign, as strtoul does.
    if (overflow)
        return 0xFFFFFFFFu;
    const uint32_t result = static_cast<uint32_t>(value);
    // Negation wraps modulo 2^32, so "-1" gives 0xFFFFFFFF; as one part of a decimal triple that
    // is masked to 255.
    return negative ? 0u - result : result;
}

}  // namespace

// Created on the first call, so use from another static initialiser does not depend on the order
// of initialisation. With 147 names in 97 buckets some chains hold more than one node.
HtmlKeywordTable& HtmlColorNameTable()
{
    static HtmlKeywordTable table(97);
    return table;
}

// Kept apart from the colour names because its values are indexes that still have to go through
// HtmlSysColor.
HtmlKeywordTable& HtmlSysColorTable()
{
    static HtmlKeywordTable table(97);
    return table;
}

// Must run before names are parsed. With empty tables "blue" would fall through to the hexadecimal
// reader, which stops at the 'l' and returns 0x0B.
void BuildColorTables()
{
    // The colour name table stands for both. That holds as long as the two are filled and cleared
    // together; a record put into it beforehand would keep both from being filled.
    if (!HtmlColorNameTable().IsEmpty())
        return;
    for (const HtmlKeyword& record : kColorNames)
        HtmlColorNameTable().Insert(record);
    for (const HtmlKeyword& record : kSysColorNames)
        HtmlSysColorTable().Insert(record);
}

// Both tables must be emptied together, because BuildColorTables looks only at the first one.
// After this a new build fills them again.
void ClearColorTables()
{
    HtmlColorNameTable().Clear();
    HtmlSysColorTable().Clear();
}

// The default is returned for an empty value only. Text that matches no form still goes to the
// number reader, so "xyz" gives 0, which is black, and not the default.
uint32_t ParseHtmlColor(std::string_view value, uint32_t defaultColor)
{
    if (value.empty())
        return defaultColor;
    if (value[0] == '#') {
        // Digits per component, rounded down and at most two. "#fff" has 3 / 3 = 1, "#12345" has 5
        // / 3 = 1 and uses just 1, 2 and 3, and "#ff" has 2 / 3 = 0, which leaves all components
        // 0. Digits beyond the sixth are ignored.
        size_t perComponent = (value.size() - 1) / 3;
        if (perComponent > 2)
            perComponent = 2;
        uint32_t components[3] = {0, 0, 0};
        size_t p = 1;
        for (uint32_t& component : components) {
            for (size_t k = 0; k < perComponent && p < value.size(); ++k, ++p) {
                const int digit =
                    DigitValue(static_cast<char>(HtmlFoldAscii(static_cast<unsigned char>(value[p]))), 16);
                // A character that is not a hexadecimal digit counts as 0 but still takes up its
                // place, so the later components stay aligned: "#fg0000" gives red 0xF0.
                component = component * 16 + static_cast<uint32_t>(digit < 0 ? 0 : digit);
            }
        }
        return Rgb(components[0], components[1], components[2]);
    }
    // Names go before numbers because some begin with hexadecimal digits: "beige" would otherwise
    // be read as 0xBE.
    uint32_t found = 0;
    if (HtmlColorNameTable().Lookup(value, &found))
        return found;
    if (HtmlSysColorTable().Lookup(value, &found))
        return HtmlSysColor(static_cast<int>(found));
    size_t i = 0;
    // Without a comma the number is the COLORREF itself and does not pass through Rgb, so its byte
    // order is blue, green, red and the top byte is not masked off.
    if (value.find(',') == std::string_view::npos)
        return StrToU32(value, &i, 16);
    // "10, 20, 30" reads 10, steps over the comma, reads 20 and then 30, giving 0x001E140A.
    // Components that are missing stay 0.
    uint32_t rgb[3] = {0, 0, 0};
    rgb[0] = StrToU32(value, &i, 10);
    for (int c = 1; c < 3; ++c) {
        while (i < value.size() && HtmlIsBlank(static_cast<unsigned char>(value[i])))
            ++i;
        // Anything but a comma after a number ends the triple, so "10 20, 30" keeps only the 10.
        if (i >= value.size() || value[i] != ',')
            break;
        ++i;
        // When no digit follows the comma the position does not move, so in "10,,30" the second
        // comma is found on the next round and green is 0.
        rgb[c] = StrToU32(value, &i, 10);
    }
    return Rgb(rgb[0], rgb[1], rgb[2]);
}

// Surrounding blanks are not trimmed, so " left" gives the default.
int ParseHtmlAlign(std::string_view value, int defaultValue)
{
    if (value.empty())
        return defaultValue;
    for (const HtmlKeyword& record : kAlignNames) {
        // The length test comes first so that the comparison never reads past the keyword. Only
        // the length of the value is compared, which is what lets "m" select middle and "to"
        // select top, while "lefty" is too long for left.
        if (value.size() <= record.length && HtmlCompareNoCaseBytes(record.keyword, value.data(), value.size()) == 0)
            return static_cast<int>(record.value);
    }
    return defaultValue;
}
