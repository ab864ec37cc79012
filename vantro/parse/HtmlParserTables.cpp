/*
 * Holds the tag, attribute and entity names the parser knows and translates them into small
 * numbers or a byte. BuildParserTables copies three static arrays into three hash tables shared by
 * the whole process, and the Lookup functions read from those. Until the build has run, or after
 * ClearParserTables, each name is unknown. Clearing and building again is allowed.
 */
#include "vantro/parse/HtmlParserTables.h"

namespace {

// Ids run from 1 to 62, which leaves 0 free to mean an unknown tag. Tags with the same id cannot
// be told apart after the lookup: b and strong are both 3; i, em and cite 5; strike and del 6; ul,
// dir and menu 25; pre and xmp 31. The mixed case of the names has no effect, since the table
// compares without case. The '!' belongs to the name of "!doctype".
const HtmlKeyword kTags[] = {
    HTML_KEYWORD("body", 1),      HTML_KEYWORD("font", 2),        HTML_KEYWORD("b", 3),
    HTML_KEYWORD("strong", 3),    HTML_KEYWORD("u", 4),           HTML_KEYWORD("cite", 5),
    HTML_KEYWORD("i", 5),         HTML_KEYWORD("em", 5),          HTML_KEYWORD("strike", 6),
    HTML_KEYWORD("del", 6),       HTML_KEYWORD("img", 7),         HTML_KEYWORD("td", 8),
    HTML_KEYWORD("tr", 9),        HTML_KEYWORD("th", 10),         HTML_KEYWORD("THEAD", 11),
    HTML_KEYWORD("table", 12),    HTML_KEYWORD("hr", 13),         HTML_KEYWORD("p", 14),
    HTML_KEYWORD("br", 15),       HTML_KEYWORD("a", 16),          HTML_KEYWORD("H1", 17),
    HTML_KEYWORD("H2", 18),       HTML_KEYWORD("H3", 19),         HTML_KEYWORD("H4", 20),
    HTML_KEYWORD("H5", 21),       HTML_KEYWORD("H6", 22),         HTML_KEYWORD("li", 23),
    HTML_KEYWORD("ol", 24),       HTML_KEYWORD("ul", 25),         HTML_KEYWORD("dir", 25),
    HTML_KEYWORD("menu", 25),     HTML_KEYWORD("blockquote", 26), HTML_KEYWORD("address", 27),
    HTML_KEYWORD("title", 28),    HTML_KEYWORD("center", 29),     HTML_KEYWORD("div", 30),
    HTML_KEYWORD("pre", 31),      HTML_KEYWORD("xmp", 31),        HTML_KEYWORD("code", 32),
    HTML_KEYWORD("KBD", 33),      HTML_KEYWORD("SAMP", 34),       HTML_KEYWORD("meta", 35),
    HTML_KEYWORD("head", 36),     HTML_KEYWORD("html", 37),       HTML_KEYWORD("sub", 38),
    HTML_KEYWORD("sup", 39),      HTML_KEYWORD("style", 40),      HTML_KEYWORD("!doctype", 41),
    HTML_KEYWORD("script", 42),   HTML_KEYWORD("FORM", 43),       HTML_KEYWORD("LABEL", 44),
    HTML_KEYWORD("INPUT", 45),    HTML_KEYWORD("SELECT", 46),     HTML_KEYWORD("TEXTAREA", 47),
    HTML_KEYWORD("OPTGROUP", 48), HTML_KEYWORD("OPTION", 49),     HTML_KEYWORD("FIELDSET", 50),
    HTML_KEYWORD("LEGEND", 51),   HTML_KEYWORD("TT", 52),         HTML_KEYWORD("DL", 53),
    HTML_KEYWORD("DT", 54),       HTML_KEYWORD("DD", 55),         HTML_KEYWORD("control", 56),
    HTML_KEYWORD("VAR", 57),      HTML_KEYWORD("DFN", 58),        HTML_KEYWORD("span", 59),
    HTML_KEYWORD("ACRONYM", 60),  HTML_KEYWORD("BIG", 61),        HTML_KEYWORD("SMALL", 62),
};

// Attributes are numbered separately from tags, from 1 to 63, so an id means nothing without
// knowing which table it came from: "title" is 10 here and 28 as a tag, "style" is 63 here and 40
// as a tag. Two pairs of names share an id: margintop and TOPMARGIN are 26, marginleft and
// LEFTMARGIN 28.
const HtmlKeyword kAttributes[] = {
    HTML_KEYWORD("bgcolor", 1),
    HTML_KEYWORD("align", 2),
    HTML_KEYWORD("valign", 3),
    HTML_KEYWORD("noshade", 4),
    HTML_KEYWORD("size", 5),
    HTML_KEYWORD("width", 6),
    HTML_KEYWORD("height", 7),
    HTML_KEYWORD("name", 8),
    HTML_KEYWORD("href", 9),
    HTML_KEYWORD("title", 10),
    HTML_KEYWORD("src", 11),
    HTML_KEYWORD("color", 12),
    HTML_KEYWORD("face", 13),
    HTML_KEYWORD("alt", 14),
    HTML_KEYWORD("border", 15),
    HTML_KEYWORD("nowrap", 16),
    HTML_KEYWORD("cellspacing", 17),
    HTML_KEYWORD("cellpadding", 18),
    HTML_KEYWORD("bordercolor", 19),
    HTML_KEYWORD("bordercolorlight", 20),
    HTML_KEYWORD("bordercolordark", 21),
    HTML_KEYWORD("link", 22),
    HTML_KEYWORD("alink", 23),
    HTML_KEYWORD("value", 24),
    HTML_KEYWORD("type", 25),
    HTML_KEYWORD("margintop", 26),
    HTML_KEYWORD("TOPMARGIN", 26),
    HTML_KEYWORD("marginbottom", 27),
    HTML_KEYWORD("marginleft", 28),
    HTML_KEYWORD("LEFTMARGIN", 28),
    HTML_KEYWORD("marginright", 29),
    HTML_KEYWORD("MARGINWIDTH", 30),
    HTML_KEYWORD("MARGINHEIGHT", 31),
    HTML_KEYWORD("content", 32),
    HTML_KEYWORD("http-equiv", 33),
    HTML_KEYWORD("background", 34),
    HTML_KEYWORD("transparent-color", 35),
    HTML_KEYWORD("action", 36),
    HTML_KEYWORD("method", 37),
    HTML_KEYWORD("checked", 38),
    HTML_KEYWORD("disabled", 39),
    HTML_KEYWORD("readonly", 40),
    HTML_KEYWORD("maxlength", 41),
    HTML_KEYWORD("tabindex", 42),
    HTML_KEYWORD("id", 43),
    HTML_KEYWORD("accesskey", 44),
    HTML_KEYWORD("rows", 45),
    HTML_KEYWORD("cols", 46),
    HTML_KEYWORD("for", 47),
    HTML_KEYWORD("compact", 48),
    HTML_KEYWORD("multiple", 49),
    HTML_KEYWORD("label", 50),
    HTML_KEYWORD("selected", 51),
    HTML_KEYWORD("control-class", 52),
    HTML_KEYWORD("control-style", 53),
    HTML_KEYWORD("control-styleex", 54),
    HTML_KEYWORD("clear", 55),
    HTML_KEYWORD("bgcolorleft", 56),
    HTML_KEYWORD("bgcolorright", 57),
    HTML_KEYWORD("bgcolortop", 58),
    HTML_KEYWORD("bgcolorbottom", 59),
    HTML_KEYWORD("bgcolorcenter", 60),
    HTML_KEYWORD("colspan", 61),
    HTML_KEYWORD("rowspan", 62),
    HTML_KEYWORD("style", 63),
};

// Eight entities have a byte of their own; the others stand for characters that the narrow text
// cannot hold and give '?'. Names that differ only in case are one entry: Ccedil is overwritten
// by ccedil, so both give '?'.
const HtmlKeyword kEntities[] = {
    HTML_KEYWORD("nbsp", 0x20),  HTML_KEYWORD("apos", 0x27),  HTML_KEYWORD("quot", 0x22),  HTML_KEYWORD("amp", 0x26),
    HTML_KEYWORD("lt", 0x3C),    HTML_KEYWORD("gt", 0x3E),    HTML_KEYWORD("iexcl", '?'),  HTML_KEYWORD("cent", 0xA2),
    HTML_KEYWORD("pound", '?'),  HTML_KEYWORD("curren", '?'), HTML_KEYWORD("yen", '?'),    HTML_KEYWORD("brvbar", 0x7C),
    HTML_KEYWORD("sect", '?'),   HTML_KEYWORD("uml", '?'),    HTML_KEYWORD("copy", '?'),   HTML_KEYWORD("ordf", '?'),
    HTML_KEYWORD("laquo", '?'),  HTML_KEYWORD("not", '?'),    HTML_KEYWORD("shy", '?'),    HTML_KEYWORD("reg", '?'),
    HTML_KEYWORD("macr", '?'),   HTML_KEYWORD("deg", '?'),    HTML_KEYWORD("plusmn", '?'), HTML_KEYWORD("sup2", '?'),
    HTML_KEYWORD("sup3", '?'),   HTML_KEYWORD("acute", '?'),  HTML_KEYWORD("micro", '?'),  HTML_KEYWORD("para", '?'),
    HTML_KEYWORD("middot", '?'), HTML_KEYWORD("cedil", '?'),  HTML_KEYWORD("sup1", '?'),   HTML_KEYWORD("ordm", '?'),
    HTML_KEYWORD("raquo", '?'),  HTML_KEYWORD("frac14", '?'), HTML_KEYWORD("frac12", '?'), HTML_KEYWORD("frac34", '?'),
    HTML_KEYWORD("iquest", '?'), HTML_KEYWORD("Agrave", '?'), HTML_KEYWORD("Aacute", '?'), HTML_KEYWORD("Acirc", '?'),
    HTML_KEYWORD("Atilde", '?'), HTML_KEYWORD("Auml", '?'),   HTML_KEYWORD("Aring", '?'),  HTML_KEYWORD("AElig", '?'),
    HTML_KEYWORD("Ccedil", 'c'), HTML_KEYWORD("Egrave", '?'), HTML_KEYWORD("Eacute", '?'), HTML_KEYWORD("Ecirc", '?'),
    HTML_KEYWORD("Euml", '?'),   HTML_KEYWORD("Igrave", '?'), HTML_KEYWORD("Iacute", '?'), HTML_KEYWORD("Icirc", '?'),
    HTML_KEYWORD("Iuml", '?'),   HTML_KEYWORD("ETH", '?'),    HTML_KEYWORD("Ntilde", '?'), HTML_KEYWORD("Ograve", '?'),
    HTML_KEYWORD("Oacute", '?'), HTML_KEYWORD("Ocirc", '?'),  HTML_KEYWORD("Otilde", '?'), HTML_KEYWORD("Ouml", '?'),
    HTML_KEYWORD("times", '?'),  HTML_KEYWORD("Oslash", '?'), HTML_KEYWORD("Ugrave", '?'), HTML_KEYWORD("Uacute", '?'),
    HTML_KEYWORD("Ucirc", '?'),  HTML_KEYWORD("Uuml", '?'),   HTML_KEYWORD("Yacute", '?'), HTML_KEYWORD("THORN", '?'),
    HTML_KEYWORD("szlig", '?'),  HTML_KEYWORD("agrave", '?'), HTML_KEYWORD("aacute", '?'), HTML_KEYWORD("acirc", '?'),
    HTML_KEYWORD("atilde", '?'), HTML_KEYWORD("auml", '?'),   HTML_KEYWORD("aring", '?'),  HTML_KEYWORD("aelig", '?'),
    HTML_KEYWORD("ccedil", '?'), HTML_KEYWORD("egrave", '?'), HTML_KEYWORD("eacute", '?'), HTML_KEYWORD("ecirc", '?'),
    HTML_KEYWORD("euml", '?'),   HTML_KEYWORD("igrave", '?'), HTML_KEYWORD("iacute", '?'), HTML_KEYWORD("icirc", '?'),
    HTML_KEYWORD("iuml", '?'),   HTML_KEYWORD("eth", '?'),    HTML_KEYWORD("ntilde", '?'), HTML_KEYWORD("ograve", '?'),
    HTML_KEYWORD("oacute", '?'), HTML_KEYWORD("ocirc", '?'),  HTML_KEYWORD("otilde", '?'), HTML_KEYWORD("ouml", '?'),
    HTML_KEYWORD("divide", '?'), HTML_KEYWORD("oslash", '?'), HTML_KEYWORD("ugrave", '?'), HTML_KEYWORD("uacute", '?'),
    HTML_KEYWORD("ucirc", '?'),  HTML_KEYWORD("uuml", '?'),   HTML_KEYWORD("yacute", '?'), HTML_KEYWORD("thorn", '?'),
    HTML_KEYWORD("yuml", '?'),
};

// Inserts in array order, so of two records whose names differ only in case the later one sets the
// value. The table then holds fewer nodes than the array has records, as happens with the
// entities.
void Fill(HtmlKeywordTable& table, const HtmlKeyword* records, size_t count)
{
    // A table with any content is taken as complete, which makes a repeated build cheap. A record
    // inserted before the first build would therefore keep the whole array out.
    if (!table.IsEmpty())
        return;
    for (size_t i = 0; i < count; ++i)
        table.Insert(records[i]);
}

}  // namespace

// A function-local static, created on first use and empty until BuildParserTables. The 69 tag
// records are spread over 397 buckets, so chains stay short.
HtmlKeywordTable& HtmlTagTable()
{
    static HtmlKeywordTable table(397);
    return table;
}

// Separate from the tags because names such as "label", "title" and "style" occur in both sets
// with different ids.
HtmlKeywordTable& HtmlAttributeTable()
{
    static HtmlKeywordTable table(397);
    return table;
}

// Keys are bare names without '&' or ';', so the caller has to strip both: "amp" is found, "amp;"
// is not.
HtmlKeywordTable& HtmlEntityTable()
{
    static HtmlKeywordTable table(397);
    return table;
}

// May be called repeatedly. Each table is checked on its own, so one that was cleared alone is
// refilled without touching the others. The result is true whether the tables were filled now or
// earlier; a failed allocation would surface as an exception, not as false.
bool BuildParserTables()
{
    // The element count comes from sizeof, which works only while the records are true arrays and
    // not pointers.
    Fill(HtmlEntityTable(), kEntities, sizeof(kEntities) / sizeof(kEntities[0]));
    Fill(HtmlTagTable(), kTags, sizeof(kTags) / sizeof(kTags[0]));
    Fill(HtmlAttributeTable(), kAttributes, sizeof(kAttributes) / sizeof(kAttributes[0]));
    return true;
}

// The table objects themselves live on, so references to them stay valid, but pointers to their
// nodes do not.
void ClearParserTables()
{
    HtmlEntityTable().Clear();
    HtmlTagTable().Clear();
    HtmlAttributeTable().Clear();
}

// Returns 0 for an unknown name, which is never a tag id. The name must be bare: "B" gives 3,
// while "/b" gives 0 because no entry carries the slash.
int LookupTagId(std::string_view name)
{
    uint32_t id = 0;
    return HtmlTagTable().Lookup(name, &id) ? static_cast<int>(id) : 0;
}

// Works like LookupTagId, with 0 for an attribute that is not in the table.
int LookupAttributeId(std::string_view name)
{
    uint32_t id = 0;
    return HtmlAttributeTable().Lookup(name, &id) ? static_cast<int>(id) : 0;
}

// True with '?' and false are different answers: "copy" is known but has no byte of its own, while
// false means that the name is no entity at all. Case is ignored, so "AMP" gives 0x26 as well.
bool LookupEntity(std::string_view name, unsigned char* byte)
{
    uint32_t value = 0;
    // On failure the caller's byte is left as it was, so it must not be used unless the result is
    // true.
    if (!HtmlEntityTable().Lookup(name, &value))
        return false;
    *byte = static_cast<unsigned char>(value);
    return true;
}
