/*
 * Finds the vertical resolution to scale a font size with, using the screen when there is no
 * device context or it is a metafile, and 96 when no screen context can be had.
 */
#include "vantro/text/HtmlAttributeValues.h"
#include "vantro/text/HtmlFontHeight.h"

int HtmlFontHeight(HDC dc, int size, int zoom)
{
    const DWORD type = dc ? GetObjectType(dc) : 0;
    int dpi = 0;
    if (dc && type != OBJ_METADC && type != OBJ_ENHMETADC) {
        dpi = GetDeviceCaps(dc, LOGPIXELSY);
    } else {
        HDC screen = GetDC(nullptr);
        dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
    }
    return HtmlFontHeightForDpi(size, zoom, dpi);
}
