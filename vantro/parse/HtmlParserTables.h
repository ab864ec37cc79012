// The vocabulary of the HTML dialect: tag names to tag ids, attribute names to attribute ids and
// entity names to bytes, in three process-wide tables. Several names share an id. Names compare
// without ASCII case; 0 means "not in the table".
#pragma once

#include <cstdint>
#include <string_view>

#include "vantro/parse/HtmlKeywordTable.h"

namespace HtmlTag {
enum : int {
    Unknown = 0,
    Body = 1,
    Font,
    Bold,  // b, strong
    Underline,
    Italic,  // cite, i, em
    Strike,  // strike, del
    Img,
    Td,
    Tr,
    Th,
    THead,
    Table,
    Hr,
    P,
    Br,
    A,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    Li,
    Ol,
    Ul,  // ul, dir, menu
    Blockquote,
    Address,
    Title,
    Center,
    Div,
    Pre,  // pre, xmp
    Code,
    Kbd,
    Samp,
    Meta,
    Head,
    Html,
    Sub,
    Sup,
    Style,
    Doctype,
    Script,
    Form,
    Label,
    Input,
    Select,
    TextArea,
    OptGroup,
    Option,
    FieldSet,
    Legend,
    Tt,
    Dl,
    Dt,
    Dd,
    Control,
    Var,
    Dfn,
    Span,
    Acronym,
    Big,
    Small,
    Last = Small
};
}  // namespace HtmlTag

namespace HtmlAttr {
enum : int {
    Unknown = 0,
    BgColor = 1,
    Align,
    VAlign,
    NoShade,
    Size,
    Width,
    Height,
    Name,
    Href,
    Title,
    Src,
    Color,
    Face,
    Alt,
    Border,
    NoWrap,
    CellSpacing,
    CellPadding,
    BorderColor,
    BorderColorLight,
    BorderColorDark,
    Link,
    ALink,
    Value,
    Type,
    MarginTop,  // margintop, TOPMARGIN
    MarginBottom,
    MarginLeft,  // marginleft, LEFTMARGIN
    MarginRight,
    MarginWidth,
    MarginHeight,
    Content,
    HttpEquiv,
    Background,
    TransparentColor,
    Action,
    Method,
    Checked,
    Disabled,
    ReadOnly,
    MaxLength,
    TabIndex,
    Id,
    AccessKey,
    Rows,
    Cols,
    For,
    Compact,
    Multiple,
    Label,
    Selected,
    ControlClass,
    ControlStyle,
    ControlStyleEx,
    Clear,
    BgColorLeft,
    BgColorRight,
    BgColorTop,
    BgColorBottom,
    BgColorCenter,
    ColSpan,
    RowSpan,
    Style,
    Last = Style
};
}  // namespace HtmlAttr

HtmlKeywordTable& HtmlTagTable();
HtmlKeywordTable& HtmlAttributeTable();
HtmlKeywordTable& HtmlEntityTable();

// Fills each of the three tables that is empty; always true.
bool BuildParserTables();
// Deletes every node of the three tables; the buckets stay.
void ClearParserTables();

// Whole-name lookups; 0 (or false) for a name not in the table.
int LookupTagId(std::string_view name);
int LookupAttributeId(std::string_view name);
bool LookupEntity(std::string_view name, unsigned char* byte);
