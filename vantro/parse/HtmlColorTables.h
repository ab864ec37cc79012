// Colour and alignment attribute values: hexadecimal notations, the CSS colour keywords, the
// names of the system colours and decimal triples; alignments by keyword or abbreviation. The
// colour values are COLORREFs (red in the low byte: 0x00BBGGRR).
#pragma once

#include <cstdint>
#include <string_view>

#include "vantro/parse/HtmlKeywordTable.h"

namespace HtmlAlign {
enum : int { Left = 1, Center, Right, Top, Middle, Bottom, Justify };
}

// The 147 colour keywords to their colours.
HtmlKeywordTable& HtmlColorNameTable();
// The 36 system colour names (COLOR_WINDOW …) to their system colour indexes.
HtmlKeywordTable& HtmlSysColorTable();

// Fills both tables when the colour name table is empty.
void BuildColorTables();
// Deletes every node of both tables; the buckets stay.
void ClearColorTables();

// "#rgb", "#rrggbb" (one digit per component is not doubled: "#fff" is RGB(15, 15, 15)), a
// colour or system colour name, a bare hexadecimal number taken as the COLORREF itself ("ff0000"
// is blue), or "r, g, b". Empty gives the default.
uint32_t ParseHtmlColor(std::string_view value, uint32_t defaultColor);
// left 1, center 2, right 3, top 4, middle 5, bottom 6, justify 7; a value selects the first
// keyword it begins ("c" is center). Empty or unknown gives the default.
int ParseHtmlAlign(std::string_view value, int defaultValue);

// The colour the system gives a system colour index now: the desktop's under Wine, the classic
// scheme natively.
uint32_t HtmlSysColor(int index);
