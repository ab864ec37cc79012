/*
 * Turns a control element into a window box in the flow of the text. The width and height texts
 * are parsed into a number and a unit, a box is recycled or created, both numbers are converted to
 * pixels, and the box is placed and entered in the focus list. A new box is created with the
 * unconverted numbers; the converted size is handed over on placing.
 */
#include "vantro/document/HtmlControlElement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/document/HtmlDocument.h"
#include "vantro/document/HtmlLayoutContext.h"

namespace {

// a * b / c rounded, as the system's MulDiv; 0 for a zero divisor.
int ScaleRounded(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor is added before dividing: 11 points at 96 pixels per inch are (1056 + 36) /
    // 72 = 15, where plain division gives 14.
    const int64_t half = (c < 0 ? -c : c) / 2;
    // Division truncates towards zero, so the half must move the product away from zero, whichever
    // sides are negative.
    const int64_t rounded =
        ((product < 0) != (c < 0)) ? (product - (c < 0 ? -half : half)) / c : (product + (c < 0 ? -half : half)) / c;
    return static_cast<int>(std::max<int64_t>(std::min<int64_t>(rounded, INT32_MAX), INT32_MIN));
}

// Only the text is folded to lower case, so the word must be passed in lower case. A text that
// ends early differs at its terminator and is not read further.
bool StartsNoCase(const char* text, const char* word)
{
    for (; *word; ++text, ++word) {
        char ch = *text;
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != *word)
            return false;
    }
    return true;
}

}  // namespace

int ParseSizeWithUnit(const char* value, int32_t* unit)
{
    *unit = HtmlSizeUnit::Pixels;
    if (!value || !*value)
        return 0;
    while (*value == ' ' || *value == '\t' || *value == '\r' || *value == '\n')
        ++value;
    int64_t number = 0;
    // The number stops at INT32_MAX after each digit, so a long run of digits cannot overflow the
    // 64-bit value.
    for (; *value >= '0' && *value <= '9'; ++value)
        number = std::min<int64_t>(number * 10 + (*value - '0'), INT32_MAX);
    // The unit must follow the digits directly: "50 %" is 50 pixels. Only its start is compared,
    // so "10ptx" counts as points.
    if (*value == '%')
        *unit = HtmlSizeUnit::Percent;
    else if (StartsNoCase(value, "dlu"))
        *unit = HtmlSizeUnit::DialogUnits;
    else if (StartsNoCase(value, "pt"))
        *unit = HtmlSizeUnit::Points;
    return static_cast<int>(number);
}

void HtmlControlElement::Layout(HtmlLayoutContext& c)
{
    int32_t widthUnit = 0;
    int32_t heightUnit = 0;
    // Hostile sizes are cut first, so no unit conversion overflows.
    const int widthValue = std::min(ParseSizeWithUnit(width.Text(), &widthUnit), 0x7FFF);
    const int heightValue = std::min(ParseSizeWithUnit(height.Text(), &heightUnit), 0x7FFF);

    auto* box = static_cast<HtmlControlSection*>(c.document->TakeRecycled(id, HtmlSectionKind::Control));
    if (!box) {
        const HtmlFontRecord record = ControlFontRecord(c, *font);
        box = new HtmlControlSection(c.document, record, windowClass.Text(), style, exStyle, widthValue, heightValue);
        box->key = id;
    }
    int w = 0;
    int h = 0;
    int ascent = 0;
    // Both switches below overwrite the measured size; what lasts of this call is that the font is
    // selected and sent to the window.
    box->Measure(c.dc, 0, &w, &h, &ascent);

    const int lineWidth = c.lineRight - c.lineLeft;
    const long baseUnits = HtmlDialogBaseUnits();
    switch (widthUnit) {
    case HtmlSizeUnit::Points: w = ScaleRounded(widthValue, c.dc.PixelsPerInchX(), 72); break;
    case HtmlSizeUnit::DialogUnits: w = widthValue * static_cast<int>(baseUnits & 0xFFFF); break;
    case HtmlSizeUnit::Percent:
        // A percentage is of the whole line, not of what is left of it; 150% of a 400 pixel line
        // is cut to 400.
        w = std::min(static_cast<int>(static_cast<float>(widthValue) * static_cast<float>(lineWidth) * 0.01f),
                     lineWidth);
        break;
    default: w = widthValue; break;
    }
    switch (heightUnit) {
    case HtmlSizeUnit::Points: h = ScaleRounded(heightValue, c.dc.PixelsPerInchX(), 72); break;
    case HtmlSizeUnit::DialogUnits:
        // With a high word of 16, a height of 20 gives 14 * 20 = 280, and 280 / 8 = 35 pixels.
        h = static_cast<int>(
            (static_cast<uint32_t>(((baseUnits >> 16) & 0xFFFF) - 2) * static_cast<uint32_t>(heightValue)) >> 3);
        break;
    default: h = heightValue; break;
    }
    if (h == 0)
        h = std::abs(c.dc.FontHeight(font ? font->size : 3, c.zoom));
    w = std::clamp(w, 0, 0x7FFF);
    h = std::clamp(h, 0, 0x7FFF);

    // Checked once: a control wider than the whole line is still placed after the break.
    if (w > c.lineRight - c.penX)
        c.NewLine(true);
    c.AddBox(box);
    c.PlaceBox(box, w, h);
    c.document->AddFocusItem(box);
    // The control takes no part in the baseline and does not push the line down.
    c.SetAscent(-1);
}

void HtmlControlSection::Measure(HtmlMeasureDC& dc, int, int* width, int* height, int* ascent)
{
    dc.SelectFont(font);
    SendFont(dc);
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    *ascent = -1;
}
