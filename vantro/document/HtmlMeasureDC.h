// What laying out needs of a drawing context: select a resolved font and read its measures, the
// logical height of a font size, the horizontal resolution and the scaling of a
// device-independent context. HtmlDCMeasure serves it from an HtmlDC under Wine; tests serve it
// from fixed width tables.
#pragma once

#include "vantro/paint/HtmlFontRecord.h"
#include "vantro/paint/HtmlTextFit.h"

class HtmlDC;

class HtmlMeasureDC {
public:
    virtual ~HtmlMeasureDC() = default;
    // Makes the record's font the current one (selecting it only when it is not already) and
    // answers its measures. Never null.
    virtual const HtmlCharWidths* SelectFont(const HtmlFontRecord& record) = 0;
    // The current font's measures; null before any font was selected.
    virtual const HtmlCharWidths* CurrentFont() const = 0;
    // The logical height of a font size value at a zoom level on this device.
    virtual int FontHeight(int size, int zoom) = 0;
    // Device pixels per inch horizontally (LOGPIXELSX).
    virtual int PixelsPerInchX() = 0;
    // A screen pixel count in device pixels; an identity except on a device-independent context.
    virtual int ScaleX(int value) = 0;
    virtual int ScaleY(int value) = 0;
    // The drawing context behind it, when there is one.
    virtual HtmlDC* Painter() { return nullptr; }

    int TextWidth(const char* text, int length) const
    {
        const HtmlCharWidths* font = CurrentFont();
        return font ? MeasureTextWidth(*font, text, length) : 0;
    }
    bool FitText(int maxWidth, const char*& cursor, int result[2], bool forceFirst) const
    {
        static const HtmlCharWidths none;
        const HtmlCharWidths* font = CurrentFont();
        return FitTextLine(font ? *font : none, maxWidth, cursor, result, forceFirst);
    }
    int LineHeight() const
    {
        const HtmlCharWidths* font = CurrentFont();
        return font ? font->lineHeight : 0;
    }
    int Ascent() const
    {
        const HtmlCharWidths* font = CurrentFont();
        return font ? font->ascent : 0;
    }
};
