/*
 * Answers the measuring questions of a layout from the wrapped drawing context.
 */
#include "vantro/document/HtmlDCMeasure.h"

#include "vantro/text/HtmlFontHeight.h"

const HtmlCharWidths* HtmlDCMeasure::SelectFont(const HtmlFontRecord& record)
{
    HtmlFontMetrics* metrics = GetFontMetrics(dc_, record);
    dc_.SelectFont(metrics);
    return metrics;
}

int HtmlDCMeasure::FontHeight(int size, int zoom)
{
    return HtmlFontHeight(dc_.hdc, size, zoom);
}

int HtmlDCMeasure::PixelsPerInchX()
{
    return GetDeviceCaps(dc_.hdc, LOGPIXELSX);
}

int HtmlDCMeasure::ScaleX(int value)
{
    // The value goes from screen to device resolution: 16 on a 96 dpi screen becomes 100 on a 600
    // dpi device.
    return MulDiv(value, dc_.deviceDpiX, dc_.screenDpiX);
}

int HtmlDCMeasure::ScaleY(int value)
{
    return MulDiv(value, dc_.deviceDpiY, dc_.screenDpiY);
}
