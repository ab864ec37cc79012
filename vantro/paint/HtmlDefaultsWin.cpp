/*
 * Fills a defaults record with system colours and a GDI font's face and size, keeping the old face
 * and size when the font cannot be read.
 */
#include <windows.h>

#include "vantro/paint/HtmlDefaults.h"

void SetFontFrom(HtmlDefaults& defaults, HFONT font)
{
    LOGFONTA lf;
    if (!font || GetObjectA(font, sizeof(lf), &lf) != sizeof(lf))
        return;
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    if (dpi <= 0)
        dpi = 96;
    // Height -11 at 96 dpi gives -8, which means 8 points.
    int size = MulDiv(72, lf.lfHeight, dpi);
    defaults.faceName.Assign(lf.lfFaceName);
    defaults.fontSize = size > 0 ? -size : size;
}

void LoadSystemDefaults(HtmlDefaults& defaults)
{
    defaults.bevelLight = GetSysColor(COLOR_BTNHIGHLIGHT);
    defaults.bevelDark = GetSysColor(COLOR_BTNSHADOW);
    SetFontFrom(defaults, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}
