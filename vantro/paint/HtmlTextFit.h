// Width arithmetic of narrow text over one font's per-byte width tables: a text's width and the
// longest piece of a line that fits a width. Text is a byte string of the document's code page;
// a byte of 0x80 or more starts a double-byte character, which is never split.
#pragma once

struct HtmlCharWidths {
    int widths[256] = {};     // advance of each byte value (A+B+C)
    int overhangs[256] = {};  // C width of each byte value when the font reports an overhang, else 0
    int ascent = 0;
    int lineHeight = 0;  // height plus external leading, plus 1 for an underlined font
    int avgCharWidth = 0;
};

// Sum of the widths of length bytes, plus the overhang of the last byte (none when the sum is 0).
// 0 for an empty text.
int MeasureTextWidth(const HtmlCharWidths& font, const char* text, int length);

// Takes from cursor what fits in maxWidth on one line and advances cursor past it. Stops at a
// NUL (the whole rest fitted: true) or a CR. With forceFirst the first word (or double-byte
// character) is taken whatever its width, so a line always advances. When the text does not
// end here, the cut goes back to the last blank or the last place before a double-byte
// character. result[0] := width taken, result[1] := the font's line height.
bool FitTextLine(const HtmlCharWidths& font, int maxWidth, const char*& cursor, int result[2], bool forceFirst);
