// The two attribute parsers of the dialect's styles: the style attribute of span (declarations
// "name: value" separated by ';') and the control-style attributes of the custom control tag
// (window style names joined by '|').
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "vantro/text/HtmlString.h"
#include "vantro/parse/HtmlKeywordTable.h"

namespace CssProperty {
enum : int { FontWeight = 0, FontSize = 1, FontFamily = 2, Color = 3, BackgroundColor = 4, BackgroundImage = 5 };
}

struct HtmlStyleDeclaration {
    int property;
    HtmlString value;
};

// Style property names to CssProperty ids; filled by the first ParseInlineStyle.
HtmlKeywordTable& CssPropertyTable();
// Window, dialog, edit, button and progress-bar style names to their bits.
HtmlKeywordTable& ControlStyleTable();

// The known declarations of a style text in source order, names and values trimmed; unknown
// names and declarations without ':' are left out.
std::vector<HtmlStyleDeclaration> ParseInlineStyle(std::string_view value);

// The OR of the bits of the style names in the value; numbers and unknown names count nothing.
uint32_t ParseControlStyle(std::string_view value);
// Inserts every style name, overwriting rows already present.
void BuildControlStyleTable();
void ClearControlStyleTable();
